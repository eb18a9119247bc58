#pragma once
// Dataset images as the program writes them, for every model, and the bad
// files a user may hand the command line instead.
#include <cstdint>
#include <vector>

#include "CliDataset.h"
#include "DatasetFile.h"
#include "ModelData.h"
#include "ModelTable.h"
#include "RecordHelpers.h"

// The image of a model's fresh record, with a tag and the identity of the
// device it came from.
inline std::vector<uint8_t> DatasetOf(int row, const char* tag = "TT-101") {
  TDeviceRecord r = DefaultRecord(row);
  SetFixedText(r.Messstelle, QString::fromLatin1(tag));
  r.SerialNo = 20261214;
  r.Firmware = 0x0312;
  return DatasetImage(*ModelDataForRow(row), r);
}

// The bytes reframed with a valid CRC after `change` edited them.
template <typename Change>
std::vector<uint8_t> Reframed(std::vector<uint8_t> image, Change change) {
  change(image);
  const uint16_t crc = DatasetCrc(std::span<const uint8_t>(image).first(image.size() - 2));
  image[image.size() - 2] = static_cast<uint8_t>(crc & 0xFF);
  image[image.size() - 1] = static_cast<uint8_t>(crc >> 8);
  return image;
}

struct TBadFile {
  const char* Name;
  std::vector<uint8_t> Bytes;
  TOpenFailure Failure;
};

// What can be wrong with a file of model `row`.
inline std::vector<TBadFile> BadFilesOf(int row) {
  const std::vector<uint8_t> good = DatasetOf(row);
  std::vector<TBadFile> files;
  files.push_back({"truncated", {good.begin(), good.end() - 1}, TOpenFailure::Corrupt});
  std::vector<uint8_t> oversized = good;
  oversized.resize(kDatasetMaxFileSize + 1, 0);
  files.push_back({"oversized", oversized, TOpenFailure::Corrupt});
  std::vector<uint8_t> crc = good;
  crc.back() ^= 0x5A;
  files.push_back({"wrong-crc", crc, TOpenFailure::Corrupt});
  files.push_back({"version-2", Reframed(good, [](auto& b) { b[0] = 2; }), TOpenFailure::Version});
  files.push_back({"unknown-code", Reframed(good, [](auto& b) { b[3] = 9, b[4] = 9; }),
                   TOpenFailure::UnknownModel});
  // Well framed, but the payload stops after the head: fields would be undefined.
  std::vector<uint8_t> head(good.begin() + 3, good.begin() + 3 + 20);
  files.push_back({"short-payload", FrameDataset(head), TOpenFailure::Corrupt});
  const char text[] = "tag;sensor\nTT-101;Pt100\n";
  files.push_back({"text-file", {text, text + sizeof text - 1}, TOpenFailure::Corrupt});
  files.push_back({"empty", {}, TOpenFailure::Corrupt});
  return files;
}
