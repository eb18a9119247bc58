/*
 * Builds JSON text by walking nested objects in the order of their members. Write and WriteArray
 * call each other for each level and append to one shared string, while Scalar leaves the escaping
 * to Qt.
 */
#include "OrderedJson.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QString Scalar(const QJsonValue& value) {
  // QJsonDocument's own encoding of strings and numbers, without the array around it.
  const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  // Cuts off the array's brackets: ["a"] has 5 bytes, and the 3 from position 1 are "a" with its
  // quotes.
  return QString::fromUtf8(text.mid(1, text.size() - 2));
}

// Declared ahead because WriteArray and Write call each other.
void Write(QString& out, const TJsonObject& object, bool compact, int depth);

void WriteArray(QString& out, const std::vector<TJsonObject>& array, bool compact, int depth) {
  if (array.empty()) {
    out += QStringLiteral("[]");
    return;
  }
  // Elements stand one level deeper than the closing bracket: at depth 1 they get 8 spaces, the
  // bracket 4.
  const QString inner = compact ? QString() : QString(4 * (depth + 1), ' ');
  out += '[';
  for (size_t i = 0; i < array.size(); ++i) {
    if (!compact) out += '\n' + inner;
    Write(out, array[i], compact, depth + 1);
    if (i + 1 < array.size()) out += ',';
  }
  if (!compact) out += '\n' + QString(4 * depth, ' ');
  out += ']';
}

void Write(QString& out, const TJsonObject& object, bool compact, int depth) {
  if (object.empty()) {
    out += QStringLiteral("{}");
    return;
  }
  const QString inner = compact ? QString() : QString(4 * (depth + 1), ' ');
  out += '{';
  for (size_t i = 0; i < object.size(); ++i) {
    const TJsonMember& m = object[i];
    if (!compact) out += '\n' + inner;
    out += Scalar(m.Key) + (compact ? QStringLiteral(":") : QStringLiteral(": "));
    // The flag decides, not the content, so an empty array prints as [] and not as null.
    if (m.IsArray)
      WriteArray(out, m.Array, compact, depth + 1);
    else
      out += Scalar(m.Value);
    if (i + 1 < object.size()) out += ',';
  }
  if (!compact) out += '\n' + QString(4 * depth, ' ');
  out += '}';
}

}  // namespace

QString JsonText(const TJsonObject& object, bool compact) {
  QString out;
  Write(out, object, compact, 0);
  return out + '\n';
}

QString JsonText(const std::vector<TJsonObject>& array, bool compact) {
  QString out;
  WriteArray(out, array, compact, 0);
  return out + '\n';
}
