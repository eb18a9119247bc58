// Writes the seed files of the fuzz targets that the program itself writes:
// dataset files of every model (as a window saves them, with a few changes
// through the command line's KEY=VALUE) and the characteristic editor's CSV
// export. Run once when the writers change:
//   build/asan/bin/write_fuzz_seeds tests/fuzz/seeds
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <cstdio>
#include <span>
#include <vector>

#include "CharacteristicTable.h"
#include "CliDataset.h"
#include "CliEdit.h"
#include "ConfigFields.h"
#include "Kr71100Transfer.h"
#include "ModelData.h"
#include "ModelTable.h"

namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    std::exit(1);
  }
}

QByteArray Bytes(const std::vector<uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SEEDS_DIR\n", argv[0]);
    return 2;
  }
  const QDir seeds(QString::fromLocal8Bit(argv[1]));
  seeds.mkpath(QStringLiteral("dataset"));
  seeds.mkpath(QStringLiteral("charcsv"));

  for (const TModelDescriptor& m : ModelTable()) {
    const TModelData& model = *ModelDataForRow(m.Row);
    const QString name = QString::fromLatin1(m.Name);
    TDeviceRecord r = DefaultRecord(m.Row);
    StartNewConfig(m.Row, r);
    Write(seeds.filePath("dataset/" + name + "_new.dat"), Bytes(DatasetImage(model, r)));
    ApplyAssignments(m.Row, r, {QStringLiteral("tag=TT-101"), QStringLiteral("range_end=150")},
                     QStringLiteral("en_EN"));
    const std::vector<uint8_t> image = DatasetImage(model, r);
    Write(seeds.filePath("dataset/" + name + "_tag.dat"), Bytes(image));
    if (m.Row == kRowKR71100) {
      // The form older versions wrote: the payload without the adjustable range.
      const std::span<const uint8_t> payload(image.data() + 3, kKr71100PayloadSize);
      Write(seeds.filePath("dataset/kr71100_older.dat"),
            Bytes(FrameDataset(payload.first(kKr71100OlderPayloadSize))));
      // Broken: cut short, and a byte changed without a new CRC.
      Write(seeds.filePath("dataset/broken_short.dat"),
            Bytes(std::vector<uint8_t>(image.begin(), image.end() - 7)));
      std::vector<uint8_t> flipped = image;
      flipped[40] ^= 0x10;
      Write(seeds.filePath("dataset/broken_crc.dat"), Bytes(flipped));
    }
  }

  // The KR71100's Pt 100 curve as the editor exports it, and a mV curve in °F
  // with a German grid.
  TDeviceRecord kr71100 = DefaultRecord(kRowKR71100);
  const QLocale german(QLocale::German, QLocale::Germany);
  Write(seeds.filePath("charcsv/pt100_ohm_celsius.csv"),
        CharCsvText(CharGridFromRecord(kr71100, TCharSignal::Ohm, 0, QLocale::c()),
                    TCharSignal::Ohm, 0, QLocale::c())
            .toUtf8());
  Write(seeds.filePath("charcsv/pt100_mv_fahrenheit.csv"),
        CharCsvText(CharGridFromRecord(kr71100, TCharSignal::MilliVolt, 1, german),
                    TCharSignal::MilliVolt, 1, german)
            .toUtf8());
  return 0;
}
