#pragma once
// The one table of the seven transmitter models: what each model is (number,
// descriptions, device code, picture), its name and help folder, the size of
// its dataset payload, what its window offers and how the service tools check
// the connected device. The row index is the model's identity everywhere.
// The selection list (BuiltInDeviceTable), the tools and the model windows
// read it; the window classes are registered against its rows in
// devices/ui/ModelWindows.cpp. The simulator keeps a table of its own on
// purpose: it stands for the devices, not for this program.
#include <cstddef>
#include <cstdint>
#include <span>

#include "DeviceTable.h"

// What a model's window offers beyond the common frame.
struct TModelOffers {
  bool Fahrenheit = false;            // the °C/°F entries
  bool Diagnosis = false;             // "Diagnose ..."
  bool Simulation = false;            // "Simulation ..."
  bool TeachIn = false;               // learning the range end points
  bool CharacteristicEditor = false;  // the 21-point user characteristic
};

// How a write to the device begins.
struct TWriteRules {
  bool AskToStart = true;        // the popup offers "Starten" and waits for it
  bool WarnUnlessPcMode = true;  // a device working with its switches is told so
};

struct TModelDescriptor {
  DeviceRowIndex Row;
  const char* Number;  // "71300", the model's number in the list
  const char* TextDe;
  const char* TextEn;
  const char* TextFr;
  uint8_t CodeLo;
  uint8_t CodeHi;
  const char* IconName;
  // Lower-case model name: the help keywords' folder and the name the
  // service tools are opened with ("kr71300").
  const char* Name;
  const char* HelpFolder;  // folder of the help pages (one is upper case)
  size_t PayloadSize;      // bytes of the dataset payload this model writes
  TModelOffers Offers;
  // Rule of the service tools for the extension byte ExtHi: v >= 0: it must
  // equal v; v < 0: it must not equal -v. Every model passes -1: devices
  // reporting 1 are variants the tools do not support.
  int32_t ToolsExpectedExt;
  TWriteRules Write;
};

std::span<const TModelDescriptor> ModelTable();
// The model of a row; nullptr for a row that is none.
const TModelDescriptor* ModelForRow(int row);
// The model with this device code; nullptr for an unknown code.
const TModelDescriptor* ModelForCode(uint8_t codeLo, uint8_t codeHi);
