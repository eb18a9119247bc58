#pragma once
// Reader for the embedded gettext catalogs ("TALVONEX.de", ".en", ".fr").
// Each entry carries its key ("unit.name") in a "#:" reference line and
// optionally in msgctxt; lookups go by key first (ignoring case), then by the
// German source text, and an empty or fuzzy translation counts as no
// translation.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

class PoCatalog {
 public:
  // Parses UTF-8 PO text. Malformed lines are skipped, so a damaged catalog
  // still yields every entry that can be read.
  static PoCatalog Parse(const QByteArray& utf8);

  // Reads the embedded catalog for a two-letter language ("de", "en", "fr").
  // Returns nothing when the program carries no catalog for that language.
  static std::optional<PoCatalog> LoadEmbedded(const QString& twoLetters);

  std::optional<QString> Lookup(const QString& key, const QString& sourceText) const;

  int size() const { return static_cast<int>(byKey_.size()); }

 private:
  QHash<QString, QString> byKey_;    // lower-case key -> translation (non-empty only)
  QHash<QString, QString> byMsgid_;  // source text -> translation (non-empty only)
};
