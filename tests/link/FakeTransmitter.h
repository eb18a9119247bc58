#pragma once
// A scripted transmitter for the fake port: answers the identification
// requests like a KR71300 (device code 2/2, firmware 03.1.2, PC mode).

#include <QByteArray>

#include "LinkTestUtil.h"

struct TFakeTransmitter {
  bool AnswerRegister22 = true;
  int Requests = 0;
  QByteArray operator()(const QByteArray& req) {
    ++Requests;
    const QByteArray hex = req.left(req.size() - 2).toHex();
    if (hex == "44030bb80002") return WithCrc("44030402020020");
    if (hex == "44030bd40001") return WithCrc("4403020312");
    if (hex == "44061389ffff") return WithCrc("44061389ffff");
    if (hex == "440300160001") return AnswerRegister22 ? WithCrc("4403020001") : WithCrc("448302");
    return {};
  }
};
