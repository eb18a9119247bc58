// Replacing a file as a whole: what a replaced file keeps (permissions, the
// link pointing to it), and that a failed write leaves the old file alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "AtomicFile.h"

namespace {

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TAtomicWriteResult Write(const QString& path, const QByteArray& bytes) {
  return WriteFileAtomically(path, std::span(bytes.constData(), bytes.size()));
}

TEST(AtomicFile, ReplacesKeepingPermissionsAndLinks) {
  QTemporaryDir dir;
  const QString target = dir.filePath("TT-101.dat");
  ASSERT_EQ(Write(target, "old"), TAtomicWriteResult::Ok);
  const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
  ASSERT_TRUE(QFile::setPermissions(target, mode));
  const QString link = dir.filePath("current.dat");
  ASSERT_TRUE(QFile::link(target, link));

  ASSERT_EQ(Write(link, "new content"), TAtomicWriteResult::Ok);
  EXPECT_EQ(Read(target), "new content");
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  const auto ownerGroupOther = QFileDevice::Permissions::fromInt(0x7077);
  EXPECT_EQ(QFile::permissions(target) & ownerGroupOther, mode & ownerGroupOther);
  QStringList left =
      QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  left.sort();
  EXPECT_EQ(left, (QStringList{"TT-101.dat", "current.dat"}));
}

TEST(AtomicFile, AStaleSavingNameIsReplaced) {
  QTemporaryDir dir;
  const QString target = dir.filePath("TT-101.dat");
  QFile stale(SavingFileName(target));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write("left by a killed save");
  stale.close();
  ASSERT_EQ(Write(target, "fresh"), TAtomicWriteResult::Ok);
  EXPECT_EQ(Read(target), "fresh");
  EXPECT_FALSE(QFile::exists(SavingFileName(target)));
}

TEST(AtomicFile, FailuresLeaveTheOldFile) {
  QTemporaryDir dir;
  const QString target = dir.filePath("TT-101.dat");
  ASSERT_EQ(Write(target, "old"), TAtomicWriteResult::Ok);

  QString reason;
  EXPECT_EQ(WriteFileAtomically(dir.filePath("no/such/folder.dat"), std::span("x", 1), &reason),
            TAtomicWriteResult::CreateFailed);
  EXPECT_FALSE(reason.isEmpty());

  // A file size limit fails the write as a full disk would.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  const auto previous = signal(SIGXFSZ, SIG_IGN);
  rlimit limit = old;
  limit.rlim_cur = 2;
  setrlimit(RLIMIT_FSIZE, &limit);
  const TAtomicWriteResult cut = Write(target, "too long for the limit");
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(cut, TAtomicWriteResult::WriteFailed);
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"TT-101.dat"});
}

}  // namespace
