// An independent Modbus master (mbpoll) against the simulator: reads the
// identification and the tag, writes the tag with function 16, and meets the
// universal transmitter's missing registers and refused values.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "SimProcess.h"

namespace {

QString Mbpoll(const QString& port, const QStringList& args, const QStringList& values = {}) {
  QProcess p;
  p.start(QStandardPaths::findExecutable("mbpoll"),
          QStringList{"-m", "rtu", "-a", "68", "-b", "9600", "-P", "even", "-s", "2", "-0", "-1",
                      "-o", "5"} +
              args + QStringList{port} + values);
  if (!p.waitForFinished(30000)) return "mbpoll hangs";
  return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
}

TEST(SimMbpoll, ReadsIdentificationAndTagAndWritesTheTag) {
  if (QStandardPaths::findExecutable("mbpoll").isEmpty()) GTEST_SKIP() << "mbpoll not installed";
  SimProcess sim;
  ASSERT_TRUE(sim.start({"--model", "KR71300", "--tag", "TT-1"})) << sim.error().toStdString();

  const QString ident = Mbpoll(sim.portPath(), {"-r", "3000", "-c", "2", "-t", "4:hex"});
  EXPECT_TRUE(ident.contains("[3000]: \t0x0202")) << ident.toStdString();
  EXPECT_TRUE(ident.contains("[3001]: \t0x0000")) << ident.toStdString();

  const QString tag = Mbpoll(sim.portPath(), {"-r", "5150", "-c", "8", "-t", "4:hex"});
  EXPECT_TRUE(tag.contains("[5150]: \t0x5454")) << tag.toStdString();
  EXPECT_TRUE(tag.contains("[5151]: \t0x2D31")) << tag.toStdString();
  EXPECT_TRUE(tag.contains("[5157]: \t0x0000")) << tag.toStdString();

  // Two values make mbpoll use function 16.
  const QString write = Mbpoll(sim.portPath(), {"-r", "5150", "-t", "4:hex"}, {"0x4142", "0x4344"});
  EXPECT_TRUE(write.contains("Written 2 references")) << write.toStdString();
  EXPECT_TRUE(sim.waitForLog("RX fn=10 reg=5150 cnt=2 data=41 42 43 44"));
  const QMap<int, int> regs = sim.registers();
  EXPECT_EQ(regs.value(5150), 0x4142);
  EXPECT_EQ(regs.value(5151), 0x4344);
  EXPECT_EQ(regs.value(5152), 0x0000);
}

// The universal transmitter from a profile file, as a technician starts it:
// an older device has no adjustable output range and refuses output 8.
TEST(SimMbpoll, UniversalTransmitterFromAProfile) {
  if (QStandardPaths::findExecutable("mbpoll").isEmpty()) GTEST_SKIP() << "mbpoll not installed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile profile(dir.filePath("kr71100.txt"));
  ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
  profile.write("model KR71100\nfirmware older\nsensor 6\nrange -50:50\nmode dip\n");
  profile.close();
  SimProcess sim;
  ASSERT_TRUE(sim.start({"--profile", profile.fileName()})) << sim.error().toStdString();

  const QString ident = Mbpoll(sim.portPath(), {"-r", "3000", "-c", "1", "-t", "4:hex"});
  EXPECT_TRUE(ident.contains("[3000]: \t0x0002")) << ident.toStdString();
  const QString state = Mbpoll(sim.portPath(), {"-r", "5100", "-c", "1", "-t", "4:hex"});
  EXPECT_TRUE(state.contains("[5100]: \t0x0006")) << state.toStdString();
  const QString range = Mbpoll(sim.portPath(), {"-r", "5200", "-c", "5", "-t", "4:hex"});
  EXPECT_TRUE(range.contains("Illegal data address")) << range.toStdString();
  const QString write = Mbpoll(sim.portPath(), {"-r", "5200", "-t", "4:hex"}, {"0x0008"});
  EXPECT_TRUE(write.contains("Illegal data value")) << write.toStdString();
  EXPECT_TRUE(sim.waitForLog("TX fn=86 data=03"));
}

}  // namespace
