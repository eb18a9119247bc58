#pragma once
// Small rules shared by every model window: the programming time stamp sent
// with each save into a device, and the file name proposed for a dataset.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>

// Seconds from 1970-01-02 00:00 to `localNow`, both taken as local wall-clock
// time, truncated toward zero. The devices count from the second day of 1970
// and read the value back as local time, so no time-zone or daylight-saving
// shift is applied.
uint32_t ProgTimeStamp(const QDateTime& localNow);

// Proposal for a new dataset file: "<tag>_<model>_<yyyy-mm-dd>.dat", where the
// trimmed tag and its "_" are left out when the tag is empty. Blanks become
// "_", the characters " * / : ? \ | are dropped, < and > become ( and ).
QString DefaultDatasetFileName(const QString& tag, const QString& model, const QDate& date);
