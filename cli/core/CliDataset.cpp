/*
 * Turns a dataset file into a filled device record in stages, stopping at the first that fails.
 * OpenDataset only fetches the bytes; OpenDatasetImage checks the framing, finds the model by the
 * device code in the image, fills a record with that model's defaults and lays the image over
 * them. The identity is then read from the payload in a separate pass. Failure tells a caller how
 * far this got, and Record is complete only when it is None.
 */
#include "CliDataset.h"

#include "ByteCodec.h"
#include "K38r71400Record.h"
#include "K38r72100Transfer.h"
#include "Kr71100Record.h"
#include "ModelData.h"
#include "ModelTable.h"
#include "RecordHelpers.h"

namespace {

// Where the identity block (time stamp, serial number, device text,
// firmware) starts in a model's payload: right after the head, except in the
// K38R71400 file, whose DIP and switch words come first.
size_t IdentityOffset(int row) { return row == kRowK38R71400 ? 28 : 20; }

// No default label, so a compiler can warn when an enumerator is added but not mapped; a value
// outside the enum ends as Corrupt.
TOpenFailure FailureFor(TDatasetError error) {
  switch (error) {
    case TDatasetError::None:
      return TOpenFailure::None;
    case TDatasetError::ReadFailed:
      return TOpenFailure::ReadFailed;
    case TDatasetError::Corrupt:
      return TOpenFailure::Corrupt;
    case TDatasetError::Version:
      return TOpenFailure::Version;
    case TDatasetError::WrongModel:
      return TOpenFailure::WrongModel;
  }
  return TOpenFailure::Corrupt;
}

}  // namespace

TDeviceRecord DefaultRecord(int row) {
  TDeviceRecord r;
  const TModelDescriptor* model = ModelForRow(row);
  switch (row) {
    case kRowK38R71400:
      SetK38r71400Defaults(r);
      break;
    case kRowK38R72100:
      SetK72Defaults(r);
      break;
    case kRowKR71100:
      SetKr71100Defaults(r);
      break;
    // The remaining models share one set of defaults that varies with CodeHi. A row without a
    // model gets none and returns the record as constructed.
    default:
      if (model) SetKr713x0Defaults(r, model->CodeHi);
      break;
  }
  // Set last, so the table's codes hold whatever the default functions put there.
  if (model) {
    r.CodeLo = model->CodeLo;
    r.CodeHi = model->CodeHi;
  }
  return r;
}

QString ModelName(const TModelDescriptor& model) {
  return QString::fromLatin1(model.Name).toUpper();
}

// The name matches in any case, the number only exactly; null when neither fits.
const TModelDescriptor* ModelByName(const QString& name) {
  for (const TModelDescriptor& m : ModelTable())
    if (name.compare(ModelName(m), Qt::CaseInsensitive) == 0 || name == QLatin1String(m.Number))
      return &m;
  return nullptr;
}

TOpenedDataset OpenDataset(const QString& path) {
  std::vector<uint8_t> bytes;
  if (!ReadDatasetBytes(path, &bytes)) {
    TOpenedDataset result;
    result.File = path;
    result.Failure = TOpenFailure::ReadFailed;
    return result;
  }
  return OpenDatasetImage(path, bytes);
}

TOpenedDataset OpenDatasetImage(const QString& path, std::span<const uint8_t> bytes) {
  TOpenedDataset result;
  result.File = path;
  // The framing first, against the file's own code: a damaged file is
  // "corrupt", not "of another model".
  const uint8_t codeLo = bytes.size() > 3 ? bytes[3] : 0;
  // A file too short to hold the codes yields zeros here instead of a read past its end.
  const uint8_t codeHi = bytes.size() > 4 ? bytes[4] : 0;
  result.Failure = FailureFor(CheckDataset(bytes, codeLo, codeHi, 0, nullptr));
  if (result.Failure != TOpenFailure::None) return result;
  // Low byte first: codeLo 0x34 and codeHi 0x12 give 0x1234. Set before the model lookup, so the
  // message about an unknown model can quote it.
  result.DeviceCode = static_cast<uint16_t>(codeLo | codeHi << 8);
  const TModelDescriptor* model = ModelForCode(codeLo, codeHi);
  const TModelData* data = model ? ModelDataForRow(model->Row) : nullptr;
  if (!data) {
    result.Failure = TOpenFailure::UnknownModel;
    return result;
  }
  result.Row = model->Row;
  result.Record = DefaultRecord(model->Row);
  result.Failure = FailureFor(ApplyDatasetImage(*data, bytes, result.Record));
  // Row and Record are already set on this path, so callers must test Failure, not Row.
  if (result.Failure != TOpenFailure::None) return result;

  // CheckDataset has made sure the payload holds the model's bytes, which
  // always include the identity.
  const std::span<const uint8_t> payload = bytes.subspan(3, bytes.size() - 5);
  // Read into a record of its own, so that just the five fields copied below reach the result.
  TDeviceRecord identity;
  // The payload starts at file byte 3, so offset 20 is file byte 23, and 28 is byte 31. A 100-byte
  // file has 95 payload bytes, the last two bytes being left off.
  TByteReader rd(payload.subspan(IdentityOffset(model->Row)), TByteOrder::LittleEndian);
  ReadPayloadIdentity(rd, identity);
  result.Record.ProgStamp = identity.ProgStamp;
  result.Record.SerialNo = identity.SerialNo;
  result.Record.DeviceText = identity.DeviceText;
  result.Record.Firmware = identity.Firmware;
  result.Record.Word3029 = identity.Word3029;
  return result;
}
