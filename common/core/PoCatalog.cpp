#include "PoCatalog.h"

#include <QFile>
#include <QList>
#include <mutex>

namespace {

// Unquotes one PO string literal ("...") with the usual C escapes.
QString Unquote(QByteArrayView line) {
  const int first = line.indexOf('"');
  const int last = line.lastIndexOf('"');
  if (first < 0 || last <= first) return {};
  QByteArray out;
  out.reserve(last - first);
  for (int i = first + 1; i < last; ++i) {
    char c = line[i];
    if (c == '\\' && i + 1 < last) {
      char e = line[++i];
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        default:
          out += '\\';
          out += e;
          break;
      }
    } else {
      out += c;
    }
  }
  return QString::fromUtf8(out);
}

struct Entry {
  QStringList keys;
  QString msgctxt, msgid, msgstr;
  bool hasMsgid = false;
  bool fuzzy = false;
};

}  // namespace

PoCatalog PoCatalog::Parse(const QByteArray& utf8) {
  PoCatalog cat;
  Entry cur;
  QString* target = nullptr;

  auto flush = [&]() {
    // The header (empty msgid) and fuzzy entries are not translations: gettext
    // leaves fuzzy ones out as well, since their placeholders may not match.
    if (cur.hasMsgid && !cur.msgid.isEmpty() && !cur.msgstr.isEmpty() && !cur.fuzzy) {
      QStringList keys = cur.keys;
      if (!cur.msgctxt.isEmpty()) keys << cur.msgctxt;
      for (const QString& k : keys) cat.byKey_.insert(k.toLower(), cur.msgstr);
      if (!cat.byMsgid_.contains(cur.msgid)) cat.byMsgid_.insert(cur.msgid, cur.msgstr);
    }
    cur = Entry{};
    target = nullptr;
  };

  QByteArray text = utf8;
  if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);  // byte-order mark of some editors
  const QList<QByteArray> lines = text.split('\n');
  for (const QByteArray& raw : lines) {
    const QByteArray line = raw.trimmed();
    if (line.isEmpty()) {
      flush();
      continue;
    }
    if (line.startsWith('#')) {
      // Comments open the next entry when the current one is complete.
      if (cur.hasMsgid) flush();
      if (line.startsWith("#:")) {
        for (const QByteArray& k : line.mid(2).simplified().split(' '))
          if (!k.isEmpty()) cur.keys << QString::fromUtf8(k);
      } else if (line.startsWith("#,") && line.contains("fuzzy")) {
        cur.fuzzy = true;
      }
      continue;
    }
    if (line.startsWith("msgctxt")) {
      if (cur.hasMsgid) flush();
      cur.msgctxt = Unquote(line);
      target = &cur.msgctxt;
    } else if (line.startsWith("msgid_plural")) {
      target = nullptr;
    } else if (line.startsWith("msgid")) {
      if (cur.hasMsgid) flush();
      cur.msgid = Unquote(line);
      cur.hasMsgid = true;
      target = &cur.msgid;
    } else if (line.startsWith("msgstr[") && !line.startsWith("msgstr[0]")) {
      target = nullptr;  // plural forms: the singular is the one a resource string uses
    } else if (line.startsWith("msgstr")) {
      cur.msgstr = Unquote(line);
      target = &cur.msgstr;
    } else if (line.startsWith('"') && target) {
      *target += Unquote(line);
    } else {
      target = nullptr;  // a damaged line ends the string it would have continued
    }
  }
  flush();
  return cat;
}

std::optional<PoCatalog> PoCatalog::LoadEmbedded(const QString& twoLetters) {
  if (twoLetters.size() != 2) return std::nullopt;
  // The embedded catalogs never change while the program runs, and every
  // translated text unit (a language switch, each configuration description
  // of a batch) asks for one: parse each once. Copies share the hashes.
  static std::mutex mutex;
  static QHash<QString, std::optional<PoCatalog>> parsed;
  const QString language = twoLetters.toLower();
  std::lock_guard lock(mutex);
  auto it = parsed.constFind(language);
  if (it != parsed.constEnd()) return *it;
  std::optional<PoCatalog> catalog;
  QFile f(":/i18n/TALVONEX." + language);
  if (f.open(QIODevice::ReadOnly)) catalog = Parse(f.readAll());
  parsed.insert(language, catalog);
  return catalog;
}

std::optional<QString> PoCatalog::Lookup(const QString& key, const QString& sourceText) const {
  auto k = byKey_.constFind(key.toLower());
  if (k != byKey_.constEnd()) return *k;
  auto m = byMsgid_.constFind(sourceText);
  if (m != byMsgid_.constEnd()) return *m;
  return std::nullopt;
}
