// What the print commands ask of an open preview: the preview sets itself on the print manager
// while it is open and takes itself off when it closes. Without one no preview is open, and a
// change of the settings is passed on by the settings alone.
#pragma once

class PRcSetObj;

class PRPreviewLink {
public:
    // The preview's settings: a command that changes several of them holds the preview's
    // refreshes until the last (on), then lets them go (off).
    virtual PRcSetObj* Settings() = 0;
    virtual void Suspend(bool on) = 0;
    // The pages are to be shown again once the changes are complete.
    virtual void AskRefresh() = 0;
    virtual bool RefreshAsked() = 0;
    // Shows the pages again now and forgets the request.
    virtual void Refresh() = 0;

protected:
    ~PRPreviewLink() = default;
};
