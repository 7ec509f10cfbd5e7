// A listener that keeps the codes of the notices it hears, in order.
#pragma once

#include "framework/kernel/tklink.h"

#include <cstdint>
#include <vector>

class NoticeLog : public TKcListenIface {
public:
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t) override
    {
        heard.push_back(code);
        return 0;
    }
    std::vector<uint32_t> heard;
};
