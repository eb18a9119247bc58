/*
 * Creates the shared state on first use, resets it in place so references stay valid, and picks
 * language prefixes.
 */
#include "ProgramState.h"

TProgramState& State() {
  static TProgramState state;
  return state;
}

void TProgramState::Reset() { *this = TProgramState{}; }

QString LanguagePrefix(const QString& language) {
  const QString ll = language.left(2).toLower();
  if (ll == QLatin1String("de") || ll == QLatin1String("fr")) return ll;
  return QStringLiteral("en");
}
