#include "ProgramState.h"

TProgramState& State() {
  static TProgramState state;
  return state;
}

void TProgramState::Reset() { *this = TProgramState{}; }

QString LanguagePrefix(const QString& language) { return language.left(2).toLower(); }
