#pragma once
// Icons from the embedded drawings that are rendered only when Qt asks for a
// size, and then once per size and screen scaling. Creating the selection
// window's dozens of menu and list icons thus costs nothing at start-up.
#include <QIcon>
#include <QString>

QIcon LazyBitmapIcon(const QString& name);
