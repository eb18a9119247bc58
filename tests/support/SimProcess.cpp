#include "SimProcess.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QThread>
#include <cstring>

#ifndef VESTRIN_SIM_PATH
#error "VESTRIN_SIM_PATH must name the vestrin-sim executable"
#endif

namespace {

constexpr int kPollMs = 10;

QString StripTime(const QString& line) {
  const int blank = line.indexOf(' ');
  return blank < 0 ? line : line.mid(blank + 1);
}

}  // namespace

SimProcess::SimProcess() : dir_(std::make_unique<QTemporaryDir>()) {
  process_.setProgram(QStringLiteral(VESTRIN_SIM_PATH));
}

SimProcess::~SimProcess() {
  if (started_) stop();
}

QString SimProcess::logPath() const { return dir_->filePath("sim.log"); }
QString SimProcess::dumpPath() const { return dir_->filePath("dump.json"); }
QString SimProcess::controlPath() const { return dir_->filePath("control"); }

QString SimProcess::error() {
  stderr_ += process_.readAllStandardError();
  return (error_ + " " + QString::fromLocal8Bit(stderr_)).trimmed();
}

bool SimProcess::isRunning() const { return process_.state() != QProcess::NotRunning; }

bool SimProcess::start(const QStringList& args, int timeoutMs) {
  if (!dir_->isValid()) {
    error_ = "no temporary folder";
    return false;
  }
  const QString link = dir_->filePath("tty");
  process_.setArguments(QStringList(args) << "--link" << link << "--log" << logPath() << "--dump"
                                          << dumpPath() << "--control" << controlPath());
  process_.start(QIODevice::ReadOnly);
  if (!process_.waitForStarted(timeoutMs)) {
    error_ = "cannot start " + process_.program() + ": " + process_.errorString();
    return false;
  }
  started_ = true;
  QDeadlineTimer deadline(timeoutMs);
  QByteArray out;
  while (!out.contains('\n')) {
    if (!process_.waitForReadyRead(kPollMs * 10)) {
      if (process_.state() == QProcess::NotRunning) {
        error_ = QString("vestrin-sim ended with code %1").arg(process_.exitCode());
        started_ = false;  // a refused start is the caller's to judge, not a crash
        return false;
      }
      if (deadline.hasExpired()) {
        error_ = "vestrin-sim did not report its port";
        return false;
      }
    }
    out += process_.readAllStandardOutput();
  }
  portPath_ = QString::fromLocal8Bit(out.left(out.indexOf('\n')));
  return true;
}

bool SimProcess::stop(int timeoutMs) {
  if (finished_ || !started_) return clean_;
  if (isRunning()) {
    process_.terminate();  // SIGTERM
    if (!process_.waitForFinished(timeoutMs)) {
      process_.kill();
      process_.waitForFinished(timeoutMs);
      ADD_FAILURE() << "vestrin-sim did not stop on SIGTERM";
    }
  }
  finished_ = true;
  clean_ = process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
  if (!clean_) {
    ADD_FAILURE() << "vestrin-sim ended badly (exit code " << process_.exitCode() << ", status "
                  << process_.exitStatus() << "): " << error().toStdString();
  }
  return clean_;
}

QStringList SimProcess::rawLogLines() const {
  QFile file(logPath());
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  // A line still being written has no newline yet; leave it for the next read.
  lines.removeLast();
  return lines;
}

QStringList SimProcess::logLines() const {
  QStringList lines;
  for (const QString& line : rawLogLines()) lines << StripTime(line);
  return lines;
}

QStringList SimProcess::traffic() const {
  QStringList lines;
  for (const QString& line : logLines()) {
    if (line.startsWith("RX ") || line.startsWith("TX ")) lines << line;
  }
  return lines;
}

bool SimProcess::waitForLog(const QString& text, int timeoutMs) const {
  QDeadlineTimer deadline(timeoutMs);
  do {
    for (const QString& line : logLines()) {
      if (line.contains(text)) return true;
    }
    QThread::msleep(kPollMs);
  } while (!deadline.hasExpired());
  return false;
}

QJsonObject SimProcess::lastDump() const {
  QFile file(dumpPath());
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject SimProcess::dump(int timeoutMs) {
  if (!isRunning()) return {};
  const qint64 before = lastDump().value("seq").toInteger(0);
  ::kill(static_cast<pid_t>(process_.processId()), SIGUSR1);
  QDeadlineTimer deadline(timeoutMs);
  do {
    const QJsonObject now = lastDump();
    if (now.value("seq").toInteger(0) > before) return now;
    QThread::msleep(kPollMs);
  } while (!deadline.hasExpired());
  return {};
}

QMap<int, int> SimProcess::registersOf(const QJsonObject& dump) {
  QMap<int, int> regs;
  const QJsonObject r = dump.value("registers").toObject();
  for (auto it = r.begin(); it != r.end(); ++it) regs.insert(it.key().toInt(), it.value().toInt());
  return regs;
}

QMap<int, int> SimProcess::registers(int timeoutMs) { return registersOf(dump(timeoutMs)); }

float SimProcess::toFloat(int highWord, int lowWord) {
  const quint32 bits = (quint32(highWord & 0xFFFF) << 16) | quint32(lowWord & 0xFFFF);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

bool SimProcess::control(const QString& lines, int timeoutMs) {
  if (lines == lastControl_) return true;  // the simulator applies changes only
  auto countControl = [this] {
    int n = 0;
    for (const QString& line : logLines()) n += line.startsWith("CTL ") ? 1 : 0;
    return n;
  };
  const int before = countControl();
  QSaveFile file(controlPath());
  if (!file.open(QIODevice::WriteOnly) || file.write(lines.toUtf8()) < 0 || !file.commit()) {
    return false;
  }
  QDeadlineTimer deadline(timeoutMs);
  do {
    if (countControl() > before) {
      const QStringList all = logLines();
      for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (!it->startsWith("CTL ")) continue;
        if (it->startsWith("CTL error")) return false;
        lastControl_ = lines;
        return true;
      }
    }
    QThread::msleep(kPollMs);
  } while (!deadline.hasExpired());
  return false;
}
