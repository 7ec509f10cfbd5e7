// The translation storage: a container storage that works on a working file which the
// file-translation library (component 15, entry "Translate") makes from the user's file when
// the storage opens, and turns back into the user's file when the working file is closed after
// writing. The user's file is replaced only by a whole translation: the library writes a
// temporary file beside it, which is then renamed into place. The working file lives in a
// private folder of the temporary folder and goes with the storage.
#pragma once

#include "framework/kernel/tkstorage.h"

#include <cstdint>
#include <string>

// The library's entry: (0, source, destination, mode, options or null) -> 0 for success. The
// paths are the files' Linux paths.
using TKTranslateEntry = uint16_t (*)(uint32_t zero, const char* source, const char* destination,
                                      uint32_t mode, const uint32_t* options);
inline constexpr uint32_t kTKTranslateIn = 0x102;  // the user's file into the working file
inline constexpr uint32_t kTKTranslateBack = 0x201;  // the working file back into the user's file
inline constexpr uint16_t kTKTranslationComponent = 15;

class TKcTranslateStorage : public TKcBentoRootStorage {
public:
    // TKTranslateStorageCtor: loads the library and makes the working file's name. A missing
    // library raises 0x803FC129; a library without the entry 0x803FC149.
    TKcTranslateStorage(const uint32_t* options, uint16_t zone);
    // Frees the library, deletes the user's-file stream and the working file with its folder.
    ~TKcTranslateStorage() override;

    void* CastTo(TKClassId id) override;
    TKcObject* GetNamedObject() override { return nullptr; }
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return 0; }
    uint32_t GetOleClassTag() override { return 0; }
    // Unless creating, translates the user's file into the working file first (0x803FC11D on
    // failure, the storage stays closed); then opens the working container and the user's file.
    TKcRootStorage* Open(bool create, bool readOnly) override;
    TKcRootStorage* Close() override;  // the working container, then the user's file
    // Keeps a copy of the user's file name in the user's-file stream; the storage's stream is
    // the translation stream on the working file.
    TKcStorageRoot* Attach(TKPathRecord* fileName, uint8_t mode) override;
    // Translates the working file back into the user's file (0x803FC11C on failure: the user's
    // file stays as it was, the working file intact and the user's-file stream closed).
    virtual void CommitTranslation();

    uint32_t library = 0;
    TKTranslateEntry translate = nullptr;
    TKPathRecord* workingName = nullptr;  // the translation stream owns it once attached
    TKcStream* userStream = nullptr;
    char workingText[257] = {};
    uint32_t options[4] = {};

private:
    std::string workingFolder_;  // Linux path of the private folder
};

// The stream of a translation storage: a container stream on the working file that, closed
// after writing, has the storage translate it back.
class TKcTranslationStream : public TKcContainerStream {
public:
    TKcTranslationStream(TKcTranslateStorage* storage, TKPathRecord* workingName, uint16_t mode);
    void CloseContent() override;

    TKcTranslateStorage* storage;
};
