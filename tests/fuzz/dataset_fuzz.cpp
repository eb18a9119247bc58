// Dataset files of every model through the entries the program opens them
// with: ApplyDatasetImage (the model windows, `vestrin-cli set`) and
// OpenDatasetImage (`vestrin-cli show`/`diff`/`report`), then the field list
// `show` prints.
//
// Every input is tried twice: as it is, which tests the framing checks, and
// with its CRC made right, so that mutated payloads get past the CRC to the
// decoders.
//
// Round trip: a file a model opens is saved again (DatasetImage) and the
// saved image, opened on a fresh record, saves to the same bytes. Opening
// keeps the record's identity, so the first save is the fixed point, not
// the input.
#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "CliDataset.h"
#include "ConfigFields.h"
#include "DatasetFile.h"
#include "K38r71400Record.h"
#include "K38r72100Transfer.h"
#include "ModelData.h"
#include "ModelTable.h"

namespace {

// A property that does not hold names its line: the crash input alone does
// not say which of them failed.
void Check(bool ok, int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "property failed: %s:%d\n", __FILE__, line);
  std::abort();
}

// The models whose payload decodes completely into the record: decoding and
// encoding again gives the payload's bytes back, and the decoders survive
// payloads of any length, including those no check has passed.
struct TFullCodec {
  int Row;
  size_t Size;
  void (*Decode)(std::span<const uint8_t>, TDeviceRecord&);
  std::vector<uint8_t> (*Encode)(const TDeviceRecord&);
};
const TFullCodec kFullCodecs[] = {
    {kRowK38R71400, kK38r71400PayloadSize, DecodeK38r71400Payload, EncodeK38r71400Payload},
    {kRowK38R72100, kK72PayloadSize, DecodeK72Payload, EncodeK72Payload},
    {kRowKR71300, kKr713x0PayloadSize, DecodeKr713x0Payload, EncodeKr713x0Payload},
    {kRowKR71500, kKr713x0PayloadSize, DecodeKr713x0Payload, EncodeKr713x0Payload},
    {kRowKR71700, kKr713x0PayloadSize, DecodeKr713x0Payload, EncodeKr713x0Payload},
    {kRowKR71900, kKr713x0PayloadSize, DecodeKr713x0Payload, EncodeKr713x0Payload},
};

void DecodeEncode(std::span<const uint8_t> file) {
  for (const TFullCodec& codec : kFullCodecs) {
    const TModelDescriptor& model = *ModelForRow(codec.Row);
    std::vector<uint8_t> payload;
    if (CheckDataset(file, model.CodeLo, model.CodeHi, codec.Size, &payload) ==
        TDatasetError::None) {
      TDeviceRecord decoded;
      codec.Decode(payload, decoded);
      const std::vector<uint8_t> encoded = codec.Encode(decoded);
      Check(encoded.size() == codec.Size &&
            std::equal(encoded.begin(), encoded.end(), payload.begin()));
    }
    TDeviceRecord raw;
    codec.Decode(file, raw);
  }
}

void OpenEverywhere(std::span<const uint8_t> file, uint8_t choice) {
  for (const TModelDescriptor& descriptor : ModelTable()) {
    const TModelData& model = *ModelDataForRow(descriptor.Row);
    TDeviceRecord opened;
    model.SetDefaults(opened);
    const TDeviceRecord before = opened;
    const TDatasetError error = ApplyDatasetImage(model, file, opened);
    if (error != TDatasetError::None) {
      // A refused file changes nothing but the mark of another model's file.
      TDeviceRecord expected = before;
      if (error == TDatasetError::WrongModel) expected.MatchState = TMatchState::OtherModel;
      Check(DatasetImage(model, opened) == DatasetImage(model, expected));
      continue;
    }
    const std::vector<uint8_t> saved = DatasetImage(model, opened);
    TDeviceRecord again;
    model.SetDefaults(again);
    Check(ApplyDatasetImage(model, saved, again) == TDatasetError::None);
    Check(DatasetImage(model, again) == saved);
  }

  DecodeEncode(file);
  const TOpenedDataset shown = OpenDatasetImage(QStringLiteral("fuzz.dat"), file);
  if (shown.Failure != TOpenFailure::None) return;
  static const char* const kLanguages[] = {"de_DE", "en_EN", "fr_FR"};
  const TConfigDescription description =
      DescribeConfig(shown.Row, shown.Record, QString::fromLatin1(kLanguages[choice % 3]),
                     (choice >> 2) & 1);
  Check(!description.Fields.empty());
  TDeviceRecord viewed = shown.Record;
  ShowConfigRecord(shown.Row, viewed);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kDatasetMaxFileSize + 1) return -1;
  const std::span<const uint8_t> file(data, size);
  const uint8_t choice = size > 0 ? data[size - 1] : 0;
  OpenEverywhere(file, choice);
  if (size >= 5) {
    std::vector<uint8_t> fixed(data, data + size);
    const uint16_t crc = DatasetCrc(std::span(fixed).first(size - 2));
    fixed[size - 2] = static_cast<uint8_t>(crc);
    fixed[size - 1] = static_cast<uint8_t>(crc >> 8);
    if (fixed != std::vector<uint8_t>(data, data + size)) OpenEverywhere(fixed, choice);
  }
  return 0;
}
