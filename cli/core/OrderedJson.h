#pragma once
// JSON objects whose members keep the order they are given in. QJsonObject
// sorts its keys; the command line prints "model" before "fields" and "key"
// before "value", as the documentation lists them, so a reader sees the
// model first.
#include <QJsonValue>
#include <QString>
#include <utility>
#include <vector>

struct TJsonMember;
using TJsonObject = std::vector<TJsonMember>;

struct TJsonMember {
  TJsonMember(QString key, QJsonValue value) : Key(std::move(key)), Value(std::move(value)) {}
  // A member holding an array of objects.
  static TJsonMember Objects(QString key, std::vector<TJsonObject> array) {
    TJsonMember m(std::move(key), QJsonValue());
    m.Array = std::move(array);
    m.IsArray = true;
    return m;
  }

  QString Key;
  QJsonValue Value;                // a scalar (string, number, bool, null)
  std::vector<TJsonObject> Array;  // when IsArray: an array of objects
  bool IsArray = false;
};

// Indented by four spaces per level, as QJsonDocument::Indented, or on one
// line; always ends with a newline.
QString JsonText(const TJsonObject& object, bool compact);
QString JsonText(const std::vector<TJsonObject>& array, bool compact);
