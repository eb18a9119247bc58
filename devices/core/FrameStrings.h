#pragma once
// The texts of the frame every model window shares: menus, buttons, the save
// prompts, transfer captions, dataset-file messages and the report's fixed
// lines. One unit ("deviceform") for all models, so a model's own unit holds
// only its own texts. The keys are an enum: a text the code asks for always
// exists, in the unit and (checked by a test) in every catalog.
#include <QString>
#include <cstdint>

#include "ResourceUnit.h"

enum class FrameText {
  File,  // rsdatei
  Open,  // rsoeffnen
  Save,  // rsspeichern
  SaveAs,  // rsspeichernunter
  ExportPdf,  // rsexportalspdf
  Print,  // rsdrucken
  BackToSelection,  // rszurueck
  Device,  // rsgeraet
  LoadFromDevice,  // rsausdemgeraetladen
  SaveInDevice,  // rsimgeraetspeichern
  Diagnosis,  // rsdiagnose
  Simulation,  // rssimulation
  Settings,  // rseinstellungen
  German,  // rsdeutsch
  English,  // rsenglish
  Help,  // rshilfe
  HelpTopics,  // rshilfethemen
  ToWebsite,  // rszurwebsite
  About,  // rsuebertalvonex
  MeasuringPoint,  // rsmessstellennummer
  OpenFile,  // rsdateioeffnen
  SaveDataset,  // rsdatensatzspeichern
  AskSaveFile,  // rsmoechtensieihredaten
  AskSendToDevice,  // rsmoechtensiediedatenz
  Yes,  // rsja
  No,  // rsnein
  Cancel,  // rsabbrechen
  ReadingDevice,  // rsgertedatenlesen
  WritingDevice,  // rseinstellungenindasge
  SwitchesNotInPcMode,  // rsdiedipschalt
  FileWriteError,  // rsfehlerbeimschreibend
  FileReadError,  // rsfehlerbeimlesenderda
  FileCorrupt,  // rsdateifehlerhaft
  FileVersionUnsupported,  // rsdatensatzversionwird
  FileOfAnotherModel,  // rsdatensatzpasstnichtz
  ReportTitle,  // rskonfigurationsprotok
  ReportDevice,  // rsgert
  ReportFirmware,  // rsfirmware
  ReportVersion,  // rsversion
  ReportSerialNumber,  // rsseriennummer
  ReportDateSignature,  // rsdatumsignatur
  NotANumber,              // rskeinezahl: next to a number edit holding text
  NotANumberBlocksSaving,  // rskeinezahlspeichern: %1 is the field's label
  SimulationActive,  // rssimulationaktiv
  ReportNotWritten,  // rsnichtuebertragen
  CompareWithDevice,  // rsmitgeraetvergleichen
  NotTakenByDevice,   // rsnichtuebernommen: %1 are the fields' labels
  ComparisonTitle,    // rsvergleichmitgeraet
  NoDifferences,      // rskeineunterschiede
  FieldColumn,        // rsspaltefeld
  WindowColumn,       // rsspaltefenster
  DeviceColumn,       // rsspaltegeraet
  Close,              // rsschliessen
  DipBankOn,          // rsdipschalteron: "S1: 4, 7 ON"
  DipBankAllOff,      // rsdipschalteralleoff: "S2: alle OFF"
  // The model window's status line: where the data it shows came from.
  StatusFromFile,     // rsstatusausdatei: "aus Datei: %1"
  StatusDeviceText,   // rsstatusgeraetetext: %1 is the device's own text
  StatusPcMode,       // rsstatuspcmodus
  StatusDipMode,      // rsstatusdipmodus
};

ResourceUnit& FrameStrings();
// The current (translated) text.
QString FrameString(FrameText text);
// The catalog key of a text ("rsdatei").
const char* FrameTextKey(FrameText text);
// A DIP bank in words for its tooltip: which switches are ON ("S1: 4, 7 ON"),
// or "S2: alle OFF". Bit n-1 of `switches` is switch n.
QString DipBankInWords(const QString& bank, uint32_t switches);
// The same with the two texts given ("%1: %2 ON", "%1: alle OFF"), for a
// language other than the current one (the report's).
QString DipBankInWords(const QString& bank, uint32_t switches, const QString& onText,
                       const QString& allOffText);
