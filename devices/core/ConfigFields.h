#pragma once
// A model's configuration as data: an ordered list of fields, each with a
// stable English key, its label and display text in the user's language and
// its raw value, derived from the record by the same tables the model
// windows use (never from widgets). The window's report, the command line's
// `show` and `report` all take their labelled lines from here, so they can
// never disagree; `set`/`new` change a record through the same rules the
// window applies.
//
// Keys are published (JSON of `vestrin-cli show`): once released, a key never
// changes meaning or spelling.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "DeviceRecord.h"

enum class TFieldKind {
  Fixed,   // shown only (identity, a label line without value)
  Text,    // free text within a length (the tag)
  Choice,  // one of a list (sensor, connection, output, ...)
  Number,  // a number within limits (range, line resistance, ...)
};

struct TConfigField {
  QString Key;    // "sensor", "range_start", ...
  QString Label;  // the window's/report's label in the language, without the colon it may carry
  QString Text;   // the value as the window shows it, with its unit where the window shows one
  // The raw value: the code the device gets (int) for a choice, the number
  // in the record's unit (double, °C for temperatures) for a number, the text
  // for a text. Invalid for a Fixed line without value.
  QVariant Value;
  TFieldKind Kind = TFieldKind::Fixed;
  bool Editable = false;
  QStringList Choices;         // Choice: the allowed texts in the language, in list order
  std::optional<double> Min;   // Number: limits in the displayed unit
  std::optional<double> Max;
  int MaxLength = 0;           // Text: longest allowed value
};

struct TConfigDescription {
  int Row = -1;       // model table row (DeviceRowIndex)
  QString Model;      // "KR71300"
  QString Language;   // the language the labels and texts are in ("de_DE", "en_EN", "fr_FR")
  int TempUnit = 0;   // 0 °C, 1 °F: the unit the texts show temperatures in
  std::vector<TConfigField> Fields;

  const TConfigField* Find(const QString& key) const;
};

// The description of `record` for the model of `row`, in `language` and the
// temperature unit `tempUnit` (as the window shows them).
TConfigDescription DescribeConfig(int row, const TDeviceRecord& record, const QString& language,
                                  int tempUnit);

// Changes field `key` of `record` to `value` as the window would: list
// texts in any of the three languages (or the code as a number), numbers
// with either decimal separator, every rule of the window applied (a
// sensor change moves connection and range as the window's sensor change
// does; a span below the minimum, a value outside the limits, an unknown
// key or list text is refused). On refusal returns the message (in
// `language`, naming the key and what is allowed) and leaves `record` as it
// was; on success returns nothing.
std::optional<QString> SetConfigField(int row, TDeviceRecord& record, const QString& key,
                                      const QString& value, const QString& language,
                                      int tempUnit);

// Makes `record`, which holds the model's defaults, the record a new window
// of the model holds once it has started (its first sensor selected, the
// range preset as far as the window presets it).
void StartNewConfig(int row, TDeviceRecord& record);

// Makes `record` the record the model's window holds once it has shown it
// (after opening a file): what the window cannot show is replaced by what it
// shows instead.
void ShowConfigRecord(int row, TDeviceRecord& record);

// --- The report's lines ---------------------------------------------------

// One line of a report page's label and value columns (and the third
// column of the characteristic page); all cells empty is a spacer. The
// report library's row without the report library.
struct TConfigReportRow {
  QString Label;
  QString Value;
  QString Third;
  // Advance on paper in line heights (a spacer the printed page skips: 0).
  double PrintAdvance = 1.0;
};

// The lines the model's report page shows after its frame (tag, device,
// firmware, serial number), built from the description alone.
std::vector<TConfigReportRow> ReportRows(const TConfigDescription& description);
// The lines of the second page (the KR71100 editable characteristic) after
// the tag and the date, which the page takes from its first page and the
// day it is made; empty for a configuration without that page.
std::vector<TConfigReportRow> ReportExtraRows(const TConfigDescription& description);

// Two descriptions of the same model compared field by field (two files, a
// file and a device, what was written and what the device holds now).
struct TFieldDifference {
  QString Key;
  QString Label;
  const TConfigField* A = nullptr;  // nullptr: the field exists in B only
  const TConfigField* B = nullptr;
};
// The fields whose text or value differ, in the order of A (then those of B
// that A has not).
std::vector<TFieldDifference> DiffFields(const TConfigDescription& a, const TConfigDescription& b);
