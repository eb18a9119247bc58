// An independent Modbus master (mbpoll) against the simulator: reads the
// identification and the tag, and writes the tag with function 16.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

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

}  // namespace
