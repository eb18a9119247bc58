#pragma once
// The conversation of the diagnosis window with the device, without the
// window: which configuration registers a run reads, how each answer is
// decoded and what the window shows and sends next. Step codes are the values
// of State().ComStep.

#include <QString>
#include <cstdint>
#include <optional>

#include "CsvRecorder.h"
#include "ProgramState.h"
#include "ToolRequests.h"

enum TDiagStep : int {
  kDiagIdle = 0,
  kDiagPollValues = 2,     // registers 0-3: primary value, cold junction
  kDiagInfoWord = 4,       // register 20-21 (K38R71400): output configuration
  kDiagInfoWord2 = 5,      // register 5004-5005: the same where 20 holds 0
  kDiagOutputBlock = 6,    // 5200 / 5220: output code (and range)
  kDiagErrorMode = 7,      // 5207 / 5227
  kDiagStatus = 8,         // register 17
  kDiagOutputPercent = 9,  // registers 12-13
  kDiagSensorBlock = 10,   // 5100 / 5120: sensor code
  kDiagSerial = 11,        // 3002-3003: serial number (when ReadIdentity)
  kDiagTag = 12,           // 5150-5157: measuring-point tag (when ReadIdentity)
};

// What the window does after an answer.
struct TDiagAction {
  int NextStep = kDiagIdle;
  std::optional<TModbusRequest> Request;  // send this next (with NextStep)
  bool StartPolling = false;            // configuration complete: tick every 500 ms
  std::optional<QString> Temp;          // new texts of mwTemp, mwVergl, mwOut
  std::optional<QString> Vergl;
  std::optional<QString> Out;
  std::optional<uint16_t> Status;  // new status word: panel colour and lamps
  bool Blank = false;              // "-" in the three value labels
  // A polling cycle ended: its values as numbers, for the trend and the
  // recording (without the time, which the window adds).
  std::optional<TTrendSample> Sample;
  // The answer came from another slave address: the device the presence
  // check found does not answer as itself. The window says so and closes.
  bool NoCommunication = false;
};

class TDiagSteps {
 public:
  // Starts a run for the device the presence check just identified and
  // returns the first configuration request.
  TDiagAction Begin(const TDeviceIdent& ident);
  // The request of every polling tick.
  static TDiagAction Poll();
  // Decodes the answer to `step`. `tempUnit` is the unit shown (0 °C, 1 °F),
  // `errorText` the translated word shown while the output is held at its
  // error value.
  TDiagAction OnAnswer(int step, const uint8_t* frame, uint32_t flags, int length, int tempUnit,
                       const QString& errorText);

  // Read from the device at the start of a run.
  uint8_t OutputType = 0;
  uint8_t ErrorMode = 0;
  uint8_t SensorCode = 0;
  float OutLo = 0.0f;  // adjustable output range (KR71100 from firmware 0x0200)
  float OutHi = 0.0f;
  QString InputUnit;
  uint16_t LastStatus = 0;
  // Which parts of the configuration the device gave. A part it refused is
  // shown as "-" instead of a value decoded with a guessed configuration.
  bool SensorKnown = false;
  bool OutputKnown = false;
  bool ErrorModeKnown = false;

  // Set before Begin(): the run first reads the serial number and the tag,
  // which the recording writes with every line. A device that refuses them
  // leaves them unknown.
  bool ReadIdentity = false;
  std::optional<uint32_t> SerialNo;
  QString Tag;

 private:
  TDiagAction BeginConfiguration();

  TDeviceIdent ident_;
  std::optional<double> pollPrimary_;  // of the running cycle, in its display unit
  QString pollUnit_;
  uint32_t infoWord_ = 0;
};
