// The property-panel callback: which request reaches which client operation and what it
// answers, the panel's key, the panel record let go for another object, the answers after an
// error, the registered client before the passed one, and its registration at start-up.
#include "testsupport/shell/shell_fixture.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "shell/vrdpanelclient.h"
#include "shell/vrdservices.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Stands in for a panel client and writes down each operation that reaches it with its argument,
// so a test can compare what was called and in which order. With fail set, each operation throws
// once it has been noted.
class Client final : public TKcDialogIface {
public:
    void PanelRequest5(void* d) override { Note("5", d); }
    void PanelRequest6(void* d) override { Note("6", d); }
    void PanelRequest9(void* d) override { Note("9", d); }
    void PanelRequest10(void* d) override { Note("10", d); }
    void PanelRequest1(void* d) override { Note("1", d); }
    // The flag is a number, passed as a pointer just to share Note's format: 1 is noted as
    // 1done(1).
    void PanelRequest1Done(uint32_t f) override { Note("1done", reinterpret_cast<void*>(uintptr_t(f))); }
    void PanelRequest2(uint32_t w) override { Note("2", reinterpret_cast<void*>(uintptr_t(w))); }
    void PanelRequest4(void* d) override { Note("4", d); }
    void PanelRequest16(void* d) override { Note("16", d); }
    void PanelRequest17(void* d) override { Note("17", d); }
    // The comma notes the call first and then gives the answer. If Note throws, the answer is
    // never returned.
    uint16_t PanelRequest13(void* d) override { return Note("13", d), 0x1313; }
    uint16_t PanelRequest14(void* d) override { return Note("14", d), 0x1414; }
    void PanelRequest19(void* d) override { Note("19", d); }
    void PanelRequest20(void* d) override { Note("20", d); }
    void PanelRequest7(void* d) override { Note("7", d); }

    void Note(const char* what, void* data)
    {
        // Addresses are written in decimal, so 0x70008 appears as 458760.
        calls.push_back(std::string(what) + "(" + std::to_string(reinterpret_cast<uintptr_t>(data)) + ")");
        if (fail) TKThrow(kTKErrBadArgument);
    }
    std::vector<std::string> calls;
    bool fail = false;
};

// Gives each test a fresh client to pass to the callback, with no calls noted and fail off.
class PanelCallbackTest : public ShellLanguageTest {
protected:
    PanelCallbackTest() : ShellLanguageTest(false) {}
    void TearDown() override
    {
        delete client;
        TKPanelManagerEnd();
        ShellLanguageTest::TearDown();
    }
    void SetUp() override
    {
        ShellLanguageTest::SetUp();
        client = new Client;
    }
    Client* client = nullptr;
};

TEST_F(PanelCallbackTest, EachRequestReachesItsOperation)
{
    using Calls = std::vector<std::string>;
    // Request 2 is handed the address of this word, and the client gets the value behind it, 42.
    uint32_t word = 42;
    // A bare number that the client never follows as an address. Its high half is 7 and its low
    // half 8, so request 10 shows which half it passes on: 1(8) comes first, then 10 with the
    // whole value.
    void* data = reinterpret_cast<void*>(uintptr_t(0x70008));
    struct Case {
        uint32_t request;
        void* data;
        Calls calls;
        uintptr_t answer;
    };
    // Each row holds a request, its data, the calls expected in order, and the answer. Request 1
    // without data skips the operation but still makes the closing call. Requests 13 and 14 answer
    // with the client's own value. Requests 8, 11, 12 and 15 reach no operation and still answer
    // 1. Requests 3 and 18 have tests of their own.
    const Case cases[] = {
        {1, data, {"1(458760)", "1done(1)"}, 1},
        {1, nullptr, {"1done(1)"}, 1},
        {2, &word, {"2(42)"}, 1},
        {4, data, {"4(458760)"}, 1},
        {5, data, {"5(458760)"}, 1},
        {6, data, {"6(458760)"}, 1},
        {7, data, {"7(458760)"}, 1},
        {9, data, {"9(458760)"}, 1},
        {10, data, {"1(8)", "10(458760)"}, 1},  // request 1 with the low 16 bits first
        {13, data, {"13(458760)"}, 0x1313},
        {14, data, {"14(458760)"}, 0x1414},
        {16, data, {"16(458760)"}, 1},
        {17, data, {"17(458760)"}, 1},
        {19, data, {"19(458760)"}, 1},
        {20, data, {"20(458760)"}, 1},
        {8, data, {}, 1},
        {11, data, {}, 1},
        {12, data, {}, 1},
        {15, data, {}, 1},
    };
    for (const Case& c : cases) {
        client->calls.clear();
        EXPECT_EQ(VRDPanelCallback(client, c.request, c.data), c.answer) << c.request;
        EXPECT_EQ(client->calls, c.calls) << c.request;
    }
}

TEST_F(PanelCallbackTest, RequestThreeGivesThePanelsKey)
{
    char buffer[40];
    // The filling shows how far the callback writes. The key is 30 characters and a closing zero,
    // and byte 32 is the first that must stay untouched.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(VRDPanelCallback(client, 3, buffer), 1u);
    EXPECT_STREQ(buffer, "Software\\Tarvo\\Vyn\\98.0\\Qandel");
    EXPECT_EQ(buffer[32], 'x') << "32 bytes, no more";
    EXPECT_TRUE(client->calls.empty());
}

TEST_F(PanelCallbackTest, AnErrorIsCaughtWithTheRequestsAnswer)
{
    // An error from the client must not leave the callback. Request 7 then answers 0 and the
    // others here 1, so 13 loses its usual 0x1313. Request 9 also puts the failure status into the
    // first word of its data.
    client->fail = true;
    uint32_t status[2] = {0, 0};
    EXPECT_EQ(VRDPanelCallback(client, 7, status), 0u);
    EXPECT_EQ(VRDPanelCallback(client, 9, status), 1u);
    EXPECT_EQ(status[0], kVRDPanelFailedStatus);
    EXPECT_EQ(VRDPanelCallback(client, 6, status), 1u);
    EXPECT_EQ(VRDPanelCallback(client, 13, status), 1u);
}

TEST_F(PanelCallbackTest, TheRegisteredClientComesFirstAndRequest18LetsTheRecordGo)
{
    TKcPanelManager* manager = TKAppGetPanelManager();
    Client registered;
    manager->client = &registered;
    VRDPanelCallback(client, 6, nullptr);
    EXPECT_TRUE(client->calls.empty());
    EXPECT_EQ(registered.calls, std::vector<std::string>{"6(0)"});

    // Only the addresses matter: request 18 compares the object it is given with the one the
    // record was made for. The 77 is a mark that shows whether the record was let go, which sets
    // it to 0.
    int object = 0, other = 0;
    manager->active = 1;
    manager->activeFor = reinterpret_cast<TKcObject*>(&object);
    manager->cachedView = &registered;
    registered.infoWord = 77;
    VRDPanelCallback(client, 18, &object);  // the same object: the record stays
    EXPECT_EQ(manager->active, 1u);
    EXPECT_EQ(registered.infoWord, 77u);
    VRDPanelCallback(client, 18, &other);
    EXPECT_EQ(manager->active, 0u);
    EXPECT_EQ(registered.infoWord, 0u);
    // The registered client ends with this test while the manager is ended later, in TearDown, so
    // the manager must not keep pointing at it.
    manager->client = nullptr;
}

// Registering and withdrawing are a pair: after the withdrawal no callback is left behind.
TEST_F(PanelCallbackTest, TheShellsServicesRegisterTheCallback)
{
    VRDRegisterServices();
    EXPECT_EQ(TKGetPanelCallback(), &VRDPanelCallback);
    VRDWithdrawServices();
    EXPECT_EQ(TKGetPanelCallback(), nullptr);
}

}  // namespace
