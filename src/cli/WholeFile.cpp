// SPDX-License-Identifier: GPL-3.0-or-later
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

// The flush to the disk and the rename over a file need each platform's own calls.
#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace cli {

namespace {

// Flushes what the file holds to the disk, where a full disk or a failing device can still
// refuse it; errno says why when not.
bool SyncToDisk(QFile& file) {
#if defined(_WIN32)
    // Without a C runtime descriptor Windows has reported a full disk at the writes already.
    return file.handle() < 0 || _commit(file.handle()) == 0;
#else
    return fsync(file.handle()) == 0;
#endif
}

// Renames `from` over `to`, replacing a file or a link there; the reason where it fails.
QString ReplaceFile(const QString& from, const QString& to) {
#if defined(_WIN32)
    if (MoveFileExW(reinterpret_cast<const wchar_t*>(from.utf16()),
                    reinterpret_cast<const wchar_t*>(to.utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return {};
    }
    return qt_error_string(-1);  // the system's last error
#else
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) {
        return {};
    }
    return qt_error_string(errno);
#endif
}

}  // namespace

QString WriteWhole(const QString& path, const std::string& bytes) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    QFile temporary;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary.setFileName(QDir(folder).filePath(
            QStringLiteral(".%1.%2.tmp")
                .arg(info.fileName())
                .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'))));
        // A name that is taken is tried again; any other refusal is the folder's.
        if (temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered) ||
            !QFileInfo::exists(temporary.fileName())) {
            break;
        }
    }
    if (!temporary.isOpen()) {
        return QStringLiteral("cannot create a file in the folder %1: %2")
            .arg(u'"' + QDir::toNativeSeparators(folder) + u'"', temporary.errorString());
    }
    const auto discard = [&temporary](const QString& why) {
        temporary.close();
        temporary.remove();
        return why;
    };
    if (info.exists()) {
        (void)temporary.setPermissions(info.permissions());
    }
    qint64 written = 0;
    const auto size = static_cast<qint64>(bytes.size());
    while (written < size) {
        const qint64 n = temporary.write(bytes.data() + written, size - written);
        if (n <= 0) {
            return discard(temporary.errorString());
        }
        written += n;
    }
    if (!SyncToDisk(temporary)) {
        return discard(qt_error_string(errno));
    }
    temporary.close();
    if (temporary.error() != QFileDevice::NoError) {
        return discard(temporary.errorString());
    }
    QString failure = ReplaceFile(temporary.fileName(), path);
    if (!failure.isEmpty()) {
        temporary.remove();
    }
    return failure;
}

}  // namespace cli
