#include "CsvRecorder.h"

#include <QFile>
#include <QFileDevice>
#include <QStringList>
#include <cerrno>
#include <cstring>

namespace {

QString Field(const QString& s) {
  if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) &&
      !s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r')))
    return s;
  QString q = s;
  q.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

// Shortest text that gives the single-precision value back; dot decimal
// whatever the locale.
QString Number(const std::optional<double>& v) {
  return v ? QString::number(*v, 'g', 7) : QString();
}

}  // namespace

TCsvRecorder::TCsvRecorder() = default;

TCsvRecorder::~TCsvRecorder() { Close(); }

QString TCsvRecorder::HeaderLine() {
  return QStringLiteral(
      "model,serial,tag,time,seconds,primary,primary_unit,output,output_unit,output_percent,"
      "error,status,message");
}

QString TCsvRecorder::FormatTime(const QDateTime& time) {
  const int offset = time.offsetFromUtc();
  const int minutes = std::abs(offset) / 60;
  return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
         (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
         QStringLiteral("%1:%2")
             .arg(minutes / 60, 2, 10, QLatin1Char('0'))
             .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString TCsvRecorder::FormatLine(const TRecordIdentity& id, const TTrendSample& s, double seconds) {
  QStringList f;
  f << Field(id.Model) << (id.Serial ? QString::number(*id.Serial) : QString()) << Field(id.Tag)
    << FormatTime(s.Time) << QString::number(seconds, 'f', 3);
  if (s.Failed()) {
    // Nothing the device did not say: every value empty, only why.
    f << QString() << QString() << QString() << QString() << QString() << QString() << QString()
      << Field(s.Failure);
    return f.join(QLatin1Char(','));
  }
  f << Number(s.Primary) << Field(s.Primary ? s.PrimaryUnit : QString()) << Number(s.Output)
    << Field(s.Output ? s.OutputUnit : QString()) << Number(s.OutputPercent)
    << (s.Status ? QString::number(*s.Status != 0 ? 1 : 0) : QString())
    << (s.Status ? QStringLiteral("0x") +
                       QString::number(*s.Status, 16).toUpper().rightJustified(4, QLatin1Char('0'))
                 : QString())
    << QString();
  return f.join(QLatin1Char(','));
}

QString TCsvRecorder::DefaultFileName(const QString& model, const QString& tag,
                                      const QDateTime& time) {
  QStringList parts;
  for (const QString& p : {model.trimmed(), tag.trimmed()}) {
    if (p.isEmpty()) continue;
    QString clean;
    for (QChar c : p)
      clean += (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.')) ? c
                                                                                         : QLatin1Char('-');
    parts << clean;
  }
  parts << time.toString(QStringLiteral("yyyyMMdd-HHmmss"));
  return parts.join(QLatin1Char('_')) + QStringLiteral(".csv");
}

bool TCsvRecorder::Open(const QString& path, const TRecordIdentity& identity) {
  Close();
  auto file = std::make_unique<QFile>(path);
  // Unbuffered: each line goes to the operating system in one write.
  if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
    error_ = file->errorString();
    return false;
  }
  file_ = std::move(file);
  device_ = file_.get();
  path_ = path;
  return Start(identity);
}

bool TCsvRecorder::Open(QIODevice* device, const TRecordIdentity& identity) {
  Close();
  if (!device || !device->isWritable()) {
    error_ = device ? device->errorString() : QString();
    return false;
  }
  device_ = device;
  path_.clear();
  return Start(identity);
}

bool TCsvRecorder::Start(const TRecordIdentity& identity) {
  identity_ = identity;
  lines_ = 0;
  complete_ = 0;
  start_ = QDateTime();
  error_.clear();
  return Write(HeaderLine());
}

bool TCsvRecorder::Append(const TTrendSample& sample) {
  if (!device_) return false;
  if (!start_.isValid()) start_ = sample.Time;
  const double seconds = start_.msecsTo(sample.Time) / 1000.0;
  if (!Write(FormatLine(identity_, sample, seconds))) return false;
  ++lines_;
  return true;
}

bool TCsvRecorder::Write(const QString& line) {
  const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
  bool ok = device_->write(bytes) == bytes.size();
  // The line goes to the operating system at once: a crash or a pulled cable
  // loses at most the line being written.
  if (ok) {
    if (auto* f = qobject_cast<QFileDevice*>(device_)) ok = f->flush();
  }
  if (!ok) {
    error_ = device_->errorString();
    if (error_.isEmpty() || error_ == QLatin1String("Unknown error")) error_ = QString::fromLocal8Bit(strerror(errno));
    // A line the disk took only part of is cut off again, so that the file
    // ends with a complete line (best effort: truncating needs no space).
    if (auto* f = qobject_cast<QFile*>(file_.get())) f->resize(complete_);
    Close();
    return false;
  }
  complete_ += bytes.size();
  return true;
}

void TCsvRecorder::Close() {
  if (file_) file_->close();
  file_.reset();
  device_ = nullptr;
}
