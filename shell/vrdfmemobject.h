// The FMEM object that the FMEM tool makes.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tknroot.h"
#include "shell/base/vrdfmemservices.h"

#include <cstdint>

// The FMEM object: a named root with the interface part 0x01007000 (%FMem), through which other
// tools map between loaded files (their numbers in the cell store), documents, names and sheets
// (vrdfmem.cpp).
class FMEMcFMem : public TKcNRoot {
public:
    // The interface part's operations, in slot order.
    class Iface final {
    public:
        explicit Iface(FMEMcFMem* object) : object(object) {}
        // FMEMFileName: the file's document's name into 260 bytes, NUL-padded; "" without one.
        virtual void FileName(int16_t file, char* buffer);
        virtual void Unused() {}
        // FMEMFormatFileName: the name of a loaded file or, with bit 15, of a link; form 0 the
        // full text, 1 the name and extension, 2 the name alone; decorated between the marks of
        // texts 0xC0A06 and 0xC0A07 (form 0 the path, 1 the name, 2 the full path). A name longer
        // than size - 1 (less the marks) or an unknown form leave "" and answer 0; else the length.
        virtual uint32_t FormatFileName(int16_t spec, uint32_t form, bool decorate, char* buffer,
                                        uint32_t size);
        // FMEMSetFileMark, FMEMClearFileMark: bit 0x2000 of the document's state word, undoably.
        virtual void SetFileMark(int16_t file, bool on);
        virtual void ClearFileMark(int16_t file) { SetFileMark(file, false); }
        virtual uint16_t FileSheetCount(int16_t file);
        virtual int32_t FileFirstSheet(int16_t file);
        virtual int16_t CurrentFile();  // the active document's file, -1 without one
        virtual int16_t NextFile(int16_t file);  // of the sheet after the file's last
        virtual int16_t FileOfSheet(int32_t sheet);
        // FMEMFileOfName: the file of the open document the name names (*out unchanged); 0 with
        // *out -1 when none is open.
        virtual int16_t FileOfName(const char* name, int32_t* out);
        virtual uint16_t FileCount();  // the entries of the application's file index
        virtual uint32_t Last() { return 0; }

        FMEMcFMem* object;
    };
    FMEMcFMem(TKcNRoot* owner, uint16_t mode);
    // The part for 0x01007000, itself for %Persistent (its save and load), the object-interface
    // part for BaseObject, then the named root's.
    void* CastTo(TKClassId id) override;
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return kFMEMcFMemId; }

    Iface iface{this};
};
