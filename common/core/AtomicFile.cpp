#include "AtomicFile.h"

#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

QString SavingFileName(const QString& path) {
  const QFileInfo info(path);
  return info.absolutePath() + "/." + info.fileName() + ".saving";
}

namespace {

// QSaveFile's way: a named temporary file beside the target. Unbuffered,
// because a buffered short write at the final flush (disk full, file size
// limit) is not reported by commit() and would install a truncated file.
TAtomicWriteResult WriteWithSaveFile(const QString& path, std::span<const char> bytes,
                                     QString* reason) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    if (reason) *reason = f.errorString();
    return TAtomicWriteResult::CreateFailed;
  }
  const qint64 n = static_cast<qint64>(bytes.size());
  if (f.write(bytes.data(), n) != n || !f.commit()) {
    if (reason) *reason = f.errorString();
    f.cancelWriting();
    return TAtomicWriteResult::WriteFailed;
  }
  return TAtomicWriteResult::Ok;
}

#ifdef Q_OS_LINUX
QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

class TFd {
 public:
  explicit TFd(int fd) : fd_(fd) {}
  ~TFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool WriteAll(int fd, std::span<const char> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}
#endif

}  // namespace

TAtomicWriteResult WriteFileAtomically(const QString& path, std::span<const char> bytes,
                                       QString* reason) {
  QString target = path;
  const QFileInfo linkInfo(path);
  if (linkInfo.isSymLink()) target = linkInfo.symLinkTarget();
#ifdef Q_OS_LINUX
  const QFileInfo info(target);
  const QByteArray folder = QFile::encodeName(info.absolutePath());
  TFd file(::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (file.get() < 0) {
    const int error = errno;
    // The file system cannot hold unnamed files: save the classic way.
    if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL)
      return WriteWithSaveFile(target, bytes, reason);
    if (reason) *reason = SystemError(error);
    return TAtomicWriteResult::CreateFailed;
  }
  const QByteArray finalName = QFile::encodeName(info.absoluteFilePath());
  struct stat existing {};
  if (::stat(finalName.constData(), &existing) == 0)
    (void)::fchmod(file.get(), existing.st_mode & 07777);

  auto fail = [&](int error) {
    if (reason) *reason = SystemError(error);
    return TAtomicWriteResult::WriteFailed;
  };
  if (!WriteAll(file.get(), bytes)) return fail(errno);
  if (::fsync(file.get()) != 0) return fail(errno);

  // A name for the finished content; a file left under it by a save that was
  // killed right here before is complete but stale.
  const QByteArray saving = QFile::encodeName(SavingFileName(info.absoluteFilePath()));
  (void)::unlink(saving.constData());
  const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.get());
  if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, saving.constData(), AT_SYMLINK_FOLLOW) != 0)
    return fail(errno);
  if (::rename(saving.constData(), finalName.constData()) != 0) {
    const int error = errno;
    (void)::unlink(saving.constData());
    return fail(error);
  }
  // The new name itself reaches the disk with the folder.
  TFd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) (void)::fsync(dir.get());
  return TAtomicWriteResult::Ok;
#else
  return WriteWithSaveFile(target, bytes, reason);
#endif
}
