#pragma once
// Translatable texts of the device link: the progress popup (unit "popup")
// and the port messages of the communication window (unit "modbus").
// Catalog fragments: resources/i18n/<lang>/popup.po and modbus.po.

#include <QString>
#include <initializer_list>

#include "ResourceUnit.h"

ResourceUnit& PopupStrings();
ResourceUnit& ModbusStrings();

// Fills the "%s" places of a catalog text one after the other, the way the
// catalogs are written; surplus arguments are ignored (the German source of
// some texts has no place for them).
QString FormatCatalogText(QString text, std::initializer_list<QString> args);
