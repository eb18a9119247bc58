#pragma once
// Texts every model window shares about its wiring: the names of the
// terminals in the terminal-block hints and the connection kinds of the
// sensor. One unit "terminal" (resources/i18n/<lang>/terminal.po), so the
// models' own units hold only their own texts.

#include "ResourceUnit.h"

ResourceUnit& TerminalStrings();
