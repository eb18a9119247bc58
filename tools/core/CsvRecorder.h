#pragma once
// Recording of diagnosis polls to a CSV file, one line per poll, without
// widgets (the diagnosis window uses it, and so can a command line).
//
// The format, chosen so that spreadsheets and pandas.read_csv read it with
// their defaults: UTF-8 without byte-order mark, comma-separated, dot decimal,
// "\n" line ends, exactly one header line of column names:
//
//   model,serial,tag,time,seconds,primary,primary_unit,output,output_unit,output_percent,error,status,message
//   KR71300,12345678,TT-101,2026-12-14T11:02:03.250+01:00,0.000,50,°C,12,mA,50,0,0x0000,
//
// model, serial and tag identify the device on every line (a file read on
// its own still says where it came from); time is ISO 8601 local time with
// milliseconds and UTC offset; seconds counts from the first line; error is
// 1 when the device reported an error (status word not 0), status is that
// word in hex. A poll that failed has empty values, error and status, and
// says why in message; an output the window could not decode (configuration
// not readable) is empty as well. Fields with a comma, quote or line end are
// quoted as RFC 4180 says. Each line is flushed as soon as it is written.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class QIODevice;

// One poll as recorded.
struct TTrendSample {
  QDateTime Time;  // local time of the poll (its offset goes into the line)
  std::optional<double> Primary;
  QString PrimaryUnit;  // "°C", "mV", ...
  std::optional<double> Output;
  QString OutputUnit;  // "mA" or "V"
  std::optional<double> OutputPercent;
  std::optional<uint16_t> Status;  // none when the poll failed
  QString Failure;                 // why the poll failed; empty for a good poll
  bool Failed() const { return !Failure.isEmpty(); }
};

struct TRecordIdentity {
  QString Model;
  std::optional<uint32_t> Serial;  // none when the device did not give it
  QString Tag;
};

class TCsvRecorder {
 public:
  TCsvRecorder();
  ~TCsvRecorder();
  TCsvRecorder(const TCsvRecorder&) = delete;
  TCsvRecorder& operator=(const TCsvRecorder&) = delete;

  // Creates (or replaces) the file and writes the header line. False with
  // ErrorString() when it cannot be created or written.
  bool Open(const QString& path, const TRecordIdentity& identity);
  // The same onto a device already open for writing (standard output); the
  // recorder does not close it.
  bool Open(QIODevice* device, const TRecordIdentity& identity);
  // Writes and flushes one line. False when the write failed (full disk,
  // file gone): the recorder is then closed and ErrorString() says why; a
  // file opened by path is cut back to its last complete line.
  bool Append(const TTrendSample& sample);
  void Close();

  bool IsOpen() const { return device_ != nullptr; }
  QString Path() const { return path_; }
  qint64 Lines() const { return lines_; }  // data lines written, the header aside
  QString ErrorString() const { return error_; }

  static QString HeaderLine();
  // The line for `sample`, without its line end; `seconds` since the start.
  static QString FormatLine(const TRecordIdentity& identity, const TTrendSample& sample,
                            double seconds);
  static QString FormatTime(const QDateTime& time);  // 2026-12-14T11:02:03.250+01:00
  // Proposed file name: model, tag, date and time ("KR71300_TT-101_20261214-110203.csv");
  // characters a file name should not hold become '-'.
  static QString DefaultFileName(const QString& model, const QString& tag, const QDateTime& time);

 private:
  bool Write(const QString& line);
  bool Start(const TRecordIdentity& identity);

  std::unique_ptr<QIODevice> file_;  // owned when opened by path
  QIODevice* device_ = nullptr;
  TRecordIdentity identity_;
  QString path_;
  QString error_;
  QDateTime start_;
  qint64 lines_ = 0;
  qint64 complete_ = 0;  // bytes of complete lines written
};
