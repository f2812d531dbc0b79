/*
 * Converts paths between Qt strings and the core's byte strings through QFile's local 8-bit
 * file-name encoding, both ways.
 */
#include "text.h"

#include <QFile>

namespace duskwheel {

std::string ToFilePath(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString FromFilePath(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

} // namespace duskwheel
