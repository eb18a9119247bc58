#pragma once
// Dataset files as the command line sees them: the model comes from the file
// itself (device code in bytes 3 and 4), then the file is opened for that
// model the way its window opens it.
#include <QString>
#include <optional>

#include "DatasetFile.h"
#include "DeviceRecord.h"

struct TModelDescriptor;

// The record a fresh window of the model starts with.
TDeviceRecord DefaultRecord(int row);

// "KR71300", "K38R71400": the model's name as the program shows it.
QString ModelName(const TModelDescriptor& model);
// The model for a name as a user types it: "KR71300", "kr71300" or "71300".
const TModelDescriptor* ModelByName(const QString& name);

enum class TOpenFailure {
  None,
  ReadFailed,    // cannot be opened or read
  Corrupt,       // size, framing or CRC
  Version,       // a format version this program does not know
  WrongModel,    // the payload does not fit the model its code names
  UnknownModel,  // framing fine, but no model has the device code
};

struct TOpenedDataset {
  QString File;
  int Row = -1;
  // What the model's window holds after opening the file on a fresh window,
  // plus the identity (serial number, firmware, device text) the file keeps
  // of the device it was saved from.
  TDeviceRecord Record;
  TOpenFailure Failure = TOpenFailure::None;
  uint16_t DeviceCode = 0;  // CodeLo | CodeHi << 8 as found in the file (UnknownModel)
};

TOpenedDataset OpenDataset(const QString& path);
// The same for a file image already in memory (`path` only names it).
TOpenedDataset OpenDatasetImage(const QString& path, std::span<const uint8_t> bytes);
