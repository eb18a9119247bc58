// The CSV recording of diagnosis polls: the exact format read back with a
// plain CSV reader, every line on disk while the file is still open, failed
// polls without made-up numbers, and write errors reported.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include "CsvRecorder.h"

namespace {

// RFC 4180 fields of one line (quotes, doubled quotes, commas inside quotes).
QStringList ParseCsvLine(const QString& line) {
  QStringList fields;
  QString cur;
  bool quoted = false;
  for (int i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cur += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cur += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields << cur;
      cur.clear();
    } else {
      cur += c;
    }
  }
  fields << cur;
  return fields;
}

QStringList ReadLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromUtf8(f.readAll());
  QStringList lines = text.split('\n');
  EXPECT_TRUE(lines.last().isEmpty()) << "last line without its line end";
  lines.removeLast();
  return lines;
}

const QDateTime kStart(QDate(2026, 12, 14), QTime(11, 2, 3, 250), Qt::OffsetFromUTC, 3600);

TTrendSample Good(int msAfterStart, double primary, uint16_t status = 0) {
  TTrendSample s;
  s.Time = kStart.addMSecs(msAfterStart);
  s.Primary = primary;
  s.PrimaryUnit = QString::fromUtf8("°C");
  s.Output = 12.0;
  s.OutputUnit = "mA";
  s.OutputPercent = 50.0;
  s.Status = status;
  return s;
}

class CsvRecorderTest : public ::testing::Test {
 protected:
  QString Path(const QString& name = "trend.csv") const { return dir.filePath(name); }
  QTemporaryDir dir;
  TRecordIdentity id{"KR71300", 12345678u, "TT-101, \"north\""};
};

TEST_F(CsvRecorderTest, WritesOneHeaderAndOneParseableLinePerPoll) {
  TCsvRecorder r;
  ASSERT_TRUE(r.Open(Path(), id)) << r.ErrorString().toStdString();
  EXPECT_EQ(r.Path(), Path());
  ASSERT_TRUE(r.Append(Good(0, 50.0)));
  ASSERT_TRUE(r.Append(Good(500, -12.25f, 0x4006)));
  TTrendSample noOutput = Good(1000, 37.5);
  noOutput.Output.reset();  // output configuration not readable
  ASSERT_TRUE(r.Append(noOutput));
  EXPECT_EQ(r.Lines(), 3);
  r.Close();

  const QStringList lines = ReadLines(Path());
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0],
            "model,serial,tag,time,seconds,primary,primary_unit,output,output_unit,output_percent,"
            "error,status,message");
  EXPECT_EQ(lines[1], QString::fromUtf8("KR71300,12345678,\"TT-101, \"\"north\"\"\","
                                        "2026-12-14T11:02:03.250+01:00,0.000,50,°C,12,mA,50,0,0x0000,"));
  const int columns = ParseCsvLine(lines[0]).size();
  struct TRow {
    QString time, seconds, primary, unit, output, error, status;
  };
  const TRow rows[] = {
      {"2026-12-14T11:02:03.250+01:00", "0.000", "50", QString::fromUtf8("°C"), "12", "0", "0x0000"},
      {"2026-12-14T11:02:03.750+01:00", "0.500", "-12.25", QString::fromUtf8("°C"), "12", "1", "0x4006"},
      {"2026-12-14T11:02:04.250+01:00", "1.000", "37.5", QString::fromUtf8("°C"), "", "0", "0x0000"}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const QStringList f = ParseCsvLine(lines[i + 1]);
    ASSERT_EQ(f.size(), columns);
    EXPECT_EQ(f[0], "KR71300");
    EXPECT_EQ(f[1], "12345678");
    EXPECT_EQ(f[2], "TT-101, \"north\"");
    EXPECT_EQ(f[3], rows[i].time);
    EXPECT_EQ(f[4], rows[i].seconds);
    EXPECT_EQ(f[5], rows[i].primary);
    EXPECT_EQ(f[6], rows[i].unit);
    EXPECT_EQ(f[7], rows[i].output);
    EXPECT_EQ(f[8], rows[i].output.isEmpty() ? "" : "mA");
    EXPECT_EQ(f[9], "50");
    EXPECT_EQ(f[10], rows[i].error);
    EXPECT_EQ(f[11], rows[i].status);
    EXPECT_EQ(f[12], "");
  }
}

TEST_F(CsvRecorderTest, FailedPollHasEmptyValuesAndTheReason) {
  TCsvRecorder r;
  ASSERT_TRUE(r.Open(Path(), {"KR71500", std::nullopt, ""}));
  ASSERT_TRUE(r.Append(Good(0, 50.0)));
  TTrendSample failed;
  failed.Time = kStart.addMSecs(1500);
  failed.Primary = 99.0;  // whatever was left over must not be written
  failed.Status = 0;
  failed.Failure = "no answer, device silent";
  ASSERT_TRUE(r.Append(failed));
  r.Close();
  const QStringList lines = ReadLines(Path());
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[2],
            "KR71500,,,2026-12-14T11:02:04.750+01:00,1.500,,,,,,,,\"no answer, device silent\"");
  EXPECT_EQ(ParseCsvLine(lines[2]).size(), ParseCsvLine(lines[0]).size());
}

TEST_F(CsvRecorderTest, EveryLineIsInTheFileWhileItIsStillOpen) {
  TCsvRecorder r;
  ASSERT_TRUE(r.Open(Path(), id));
  EXPECT_EQ(ReadLines(Path()).size(), 1);  // the header at once
  for (int i = 1; i <= 5; ++i) {
    ASSERT_TRUE(r.Append(Good(i * 500, i)));
    const QStringList lines = ReadLines(Path());
    ASSERT_EQ(lines.size(), i + 1);
    EXPECT_EQ(ParseCsvLine(lines.last())[5], QString::number(i));
  }
  EXPECT_TRUE(r.IsOpen());
}

// Accepts `room` bytes, then fails like a full disk.
class TFullDevice : public QIODevice {
 public:
  explicit TFullDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 len) override {
    if (len > room_) {
      setErrorString("No space left on device");
      return -1;
    }
    room_ -= len;
    return len;
  }

 private:
  qint64 room_;
};

TEST_F(CsvRecorderTest, WriteErrorsAreReportedAndEndTheRecording) {
  TCsvRecorder r;
  EXPECT_FALSE(r.Open(dir.filePath("missing/folder/trend.csv"), id));
  EXPECT_FALSE(r.ErrorString().isEmpty());
  EXPECT_FALSE(r.IsOpen());
  EXPECT_FALSE(r.Append(Good(0, 1)));

  if (QFile::exists("/dev/full")) {
    EXPECT_FALSE(r.Open(QStringLiteral("/dev/full"), id));  // the header cannot be flushed
    EXPECT_FALSE(r.ErrorString().isEmpty());
    EXPECT_FALSE(r.IsOpen());
  }

  // The disk fills after the header and one line.
  TFullDevice device(TCsvRecorder::HeaderLine().size() + 1 +
                     TCsvRecorder::FormatLine(id, Good(0, 50), 0).toUtf8().size() + 1);
  ASSERT_TRUE(r.Open(&device, id));
  EXPECT_TRUE(r.Append(Good(0, 50)));
  EXPECT_FALSE(r.Append(Good(500, 50)));
  EXPECT_EQ(r.ErrorString(), "No space left on device");
  EXPECT_FALSE(r.IsOpen());
  EXPECT_EQ(r.Lines(), 1);
}

TEST(CsvRecorderFormat, TimeCarriesMillisecondsAndTheUtcOffset) {
  const QDate d(2026, 7, 1);
  const QTime t(23, 59, 59, 7);
  EXPECT_EQ(TCsvRecorder::FormatTime(QDateTime(d, t, Qt::OffsetFromUTC, 7200)),
            "2026-07-01T23:59:59.007+02:00");
  EXPECT_EQ(TCsvRecorder::FormatTime(QDateTime(d, t, Qt::OffsetFromUTC, -12600)),
            "2026-07-01T23:59:59.007-03:30");
  EXPECT_EQ(TCsvRecorder::FormatTime(QDateTime(d, t, Qt::UTC)), "2026-07-01T23:59:59.007+00:00");
  // Local time: whatever the zone, the offset is there.
  EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d$)")
                  .match(TCsvRecorder::FormatTime(QDateTime::currentDateTime()))
                  .hasMatch());
}

TEST(CsvRecorderFormat, DefaultFileNameHasModelTagDateAndTime) {
  const QDateTime at(QDate(2026, 12, 14), QTime(9, 5, 7));
  EXPECT_EQ(TCsvRecorder::DefaultFileName("KR71300", "TT-101", at), "KR71300_TT-101_20261214-090507.csv");
  EXPECT_EQ(TCsvRecorder::DefaultFileName("KR71300", "  ", at), "KR71300_20261214-090507.csv");
  EXPECT_EQ(TCsvRecorder::DefaultFileName("KR71300", "Tank 3/Pump", at),
            "KR71300_Tank-3-Pump_20261214-090507.csv");
}

}  // namespace
