#pragma once
// Building blocks of the configuration descriptions (ConfigFields.h): a
// model's texts in any language without switching the program's units, and
// the fields every family has.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "ConfigFields.h"
#include "ResourceUnit.h"

// A copy of a model's unit (and of the wiring and frame texts every model
// shares) translated to one language; the program's own units keep theirs.
class TConfigTexts {
 public:
  TConfigTexts(const ResourceUnit& modelUnit, const QString& language);
  // A text of the model's unit, or of the wiring texts all models share (as
  // the window looks them up).
  QString operator[](const char* key) const;
  // The frame's text (FrameStrings key, "rsmessstellennummer").
  QString Frame(const char* key) const;

 private:
  ResourceUnit model_;
  ResourceUnit terminal_;
  ResourceUnit frame_;
};

// The texts of `modelUnit` in `language`, translated once and kept: the
// catalogs are built into the program and never change while it runs, and a
// batch of descriptions (every page of a report batch, every field of a
// `vestrin-cli` command) would otherwise copy and translate three whole units
// for each one. Safe to call from any thread.
const TConfigTexts& ConfigTextsFor(const ResourceUnit& modelUnit, const QString& language);

// "°C" or "°F".
QString ConfigTempUnitText(int tempUnit);
// The measuring-point tag as the window and the report show it.
TConfigField TagField(const TDeviceRecord& record, const TConfigTexts& texts);
// A choice among `choices`, `index` selected (-1: none, empty text).
TConfigField ChoiceField(const QString& key, const QString& label, const QStringList& choices,
                         int index, const QVariant& value);
// A number with its text and limits.
TConfigField NumberField(const QString& key, const QString& label, const QString& text,
                         double value, std::optional<double> min, std::optional<double> max);
// A label without the colon it may carry.
QString BareLabel(const QString& label);
// A line with a label only.
TConfigField FixedField(const QString& key, const QString& label, const QString& text = {});

// The report line of field `key`: its label and text (a spacer when the
// description has no such field).
TConfigReportRow FieldRow(const TConfigDescription& d, const char* key);

// --- Changing a field ------------------------------------------------------

// The refusals of SetConfigField (unit "configfields").
ResourceUnit& ConfigFieldStrings();
// Refusal `key` of that unit in `language`.
QString ConfigMessage(const QString& language, const char* key);
// The refusal for a key the description does not have or cannot change.
QString UnknownFieldMessage(const TConfigDescription& d, const QString& key);
// The item of a choice that `value` names: one of its texts in any of the
// descriptions (runs of blanks and case ignored), else a whole number that
// `codeOf` gives for an item. -1 when none does.
int ChoiceIndex(const std::vector<TConfigDescription>& languages, const QString& key,
                const QString& value, const std::function<int(int)>& codeOf);
// The refusal of a value no item matches, listing the items.
QString NoChoiceMessage(const TConfigField& field, const QString& language, const QString& value);
// A number written with a decimal point or comma; nothing for anything else.
std::optional<double> ConfigNumber(const QString& text);
// The entry of a range list ("-50 °C", "100") that `value` names: its text
// (spacing and case ignored), or the number it starts with, with or without
// its unit. -1 when none does.
int RangeEntryIndex(const QStringList& entries, const QString& value);

// The families.
TConfigDescription DescribeKr713x0(int row, const TDeviceRecord& record, const QString& language,
                                   int tempUnit);
std::vector<TConfigReportRow> Kr713x0ReportRows(const TConfigDescription& d);
void ShowKr713x0Config(int row, TDeviceRecord& record);
std::optional<QString> SetKr713x0Field(int row, TDeviceRecord& record, const QString& key,
                                       const QString& value, const QString& language,
                                       int tempUnit);
TConfigDescription DescribeK38r71400(int row, const TDeviceRecord& record,
                                     const QString& language, int tempUnit);
std::vector<TConfigReportRow> K38r71400ReportRows(const TConfigDescription& d);
void StartK38r71400Config(TDeviceRecord& record);
void ShowK38r71400Config(TDeviceRecord& record);
std::optional<QString> SetK38r71400Field(int row, TDeviceRecord& record, const QString& key,
                                         const QString& value, const QString& language);
TConfigDescription DescribeKr71100(int row, const TDeviceRecord& record, const QString& language,
                                   int tempUnit);
std::vector<TConfigReportRow> Kr71100ReportRows(const TConfigDescription& d);
std::vector<TConfigReportRow> Kr71100CharacteristicRows(const TConfigDescription& d);
void StartKr71100Config(TDeviceRecord& record);
void ShowKr71100Config(TDeviceRecord& record);
std::optional<QString> SetKr71100Field(int row, TDeviceRecord& record, const QString& key,
                                       const QString& value, const QString& language);
TConfigDescription DescribeK38r72100(int row, const TDeviceRecord& record,
                                     const QString& language, int tempUnit);
std::vector<TConfigReportRow> K38r72100ReportRows(const TConfigDescription& d);
void StartK38r72100Config(TDeviceRecord& record);
void ShowK38r72100Config(TDeviceRecord& record);
std::optional<QString> SetK38r72100Field(int row, TDeviceRecord& record, const QString& key,
                                         const QString& value, const QString& language);
