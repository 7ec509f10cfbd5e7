// Error codes of the mail-routing tool (tool number 0x25); their texts are in the tool's
// language module.
#pragma once

#include <cstdint>

// X(name, code)
#define ML_ERROR_CODES(X) \
    X(kMLErrNoRecipientList, 0x8025C100) /* a routing slip's recipient list could not be made */ \
    X(kMLErrSlipInFlaggedLoad, 0x8025C102) /* a routing slip met in a load that allows none */ \
    X(kMLErrNothingRead, 0x8025C104) /* the provider showed no waiting mail */ \
    X(kMLErrProvider, 0x8025C107) /* any status the table does not name */ \
    X(kMLErrProvider1, 0x8025C108) \
    X(kMLErrProvider2, 0x8025C109) /* also: the tool failed to register */ \
    X(kMLErrProvider3, 0x8025C10A) \
    X(kMLErrProvider4, 0x8025C10B) \
    X(kMLErrProvider5, 0x8025C10C) \
    X(kMLErrProvider6, 0x8025C10D) \
    X(kMLErrProvider7, 0x8025C10E) \
    X(kMLErrProvider8, 0x8025C10F) \
    X(kMLErrProvider9, 0x8025C110) \
    X(kMLErrProvider10, 0x8025C111) \
    X(kMLErrProvider11, 0x8025C112) \
    X(kMLErrProvider12, 0x8025C113) \
    X(kMLErrProvider13, 0x8025C114) \
    X(kMLErrProvider14, 0x8025C115) \
    X(kMLErrProvider15, 0x8025C116) \
    X(kMLErrProvider16, 0x8025C117) \
    X(kMLErrProvider17, 0x8025C118) \
    X(kMLErrProvider18, 0x8025C119) \
    X(kMLErrProvider19, 0x8025C11A) \
    X(kMLErrProvider21, 0x8025C11B) \
    X(kMLErrProvider22, 0x8025C11C) \
    X(kMLErrProvider23, 0x8025C11D) \
    X(kMLErrProvider24, 0x8025C11E) \
    X(kMLErrProvider25, 0x8025C11F) \
    X(kMLErrProvider26, 0x8025C120) \
    X(kMLErrProvider27, 0x8025C121) \
    X(kMLErrProvider28, 0x8025C122) \
    X(kMLErrProvider29, 0x8025C123) \
    X(kMLErrProvider31, 0x8025C124)

enum MLErrorCode : uint32_t {
#define ML_ERROR_ENUM(name, code) name = code,
    ML_ERROR_CODES(ML_ERROR_ENUM)
#undef ML_ERROR_ENUM
};

// The code that a provider status is reported with: statuses 1 to 19 give 0x8025c108 on, 21 to
// 29 follow without a gap, 31 the last; 0, 20, 30 and 32 or more give kMLErrProvider.
uint32_t MLProviderErrorCode(uint16_t status);
