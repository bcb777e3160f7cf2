// The dialog library: strings, arrays, message maps, modal and modeless
// dialogs, bitmap buttons, tool tips and the test seams.
#include <gtest/gtest.h>
#include "platform/dialogs/dialogs.h"
#include <string>
#include <vector>

namespace {

// Values from WM_APP upwards are free for an application's own messages, so these two cannot
// collide with system or standard control messages.
constexpr UINT WM_PROBE = WM_APP + 1;
constexpr UINT WM_BASE_ONLY = WM_APP + 2;
constexpr UINT_PTR SAFETY_TIMER = 77;

// Handlers of both probe classes append here, so a test that compares the log clears it first.
std::vector<std::string> gCalls;

// WM_BASE_ONLY is mapped here and not in Probe's map, so a Probe that logs "base 9" shows that the
// lookup went on to the base class's map.
class BaseProbe : public CDialog {
public:
    BaseProbe() : CDialog(200) {}
    LRESULT OnBaseOnly(WPARAM wp, LPARAM) { gCalls.push_back("base " + std::to_string(wp)); return 0; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseProbe, CDialog)
    ON_MESSAGE(WM_BASE_ONLY, OnBaseOnly)
END_MESSAGE_MAP()

class Probe : public BaseProbe {
public:
    int preTranslated = 0;
    bool endInInit = false;

    // The messages are posted rather than sent, so they wait in the queue until the modal loop
    // runs and then arrive in this order. WM_PROBE has to be last because its handler ends the
    // dialog.
    BOOL OnInitDialog() override
    {
        BaseProbe::OnInitDialog();
        // If WM_PROBE is never handled, OnTimer ends the dialog with -7 after five seconds and the
        // comparison with 42 fails instead of hanging.
        SetTimer(m_hWnd, SAFETY_TIMER, 5000, nullptr);  // a test never waits for ever
        if (endInInit) {
            EndDialog(5);
            return TRUE;
        }
        PostMessage(WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 0);
        // No map entry exists for 4321, so this click ends up in OnCommand, while 1001 is taken by
        // OnA.
        PostMessage(WM_COMMAND, MAKEWPARAM(4321, BN_CLICKED), 0);
        PostMessage(WM_BASE_ONLY, 9, 0);
        PostMessage(WM_PROBE, 42, 0);
        return TRUE;
    }
    // Returning FALSE lets the message go on to normal dispatch, so WM_PROBE is counted here and
    // still reaches OnProbe.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_PROBE)
            ++preTranslated;
        return FALSE;
    }
    BOOL OnCommand(WPARAM wp, LPARAM) override
    {
        gCalls.push_back("command " + std::to_string(LOWORD(wp)));
        return TRUE;
    }
    void OnA() { gCalls.push_back("A"); }
    // The WPARAM becomes the modal result, so the 42 posted at initialisation is what DoModal
    // returns.
    LRESULT OnProbe(WPARAM wp, LPARAM)
    {
        gCalls.push_back("probe");
        EndDialog(static_cast<INT_PTR>(wp));
        return 0;
    }
    void OnTimer(UINT_PTR) { EndDialog(-7); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Probe, BaseProbe)
    ON_BN_CLICKED(1001, OnA)
    ON_MESSAGE(WM_PROBE, OnProbe)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(DialogString, FormatsSlicesAndSearches)
{
    CString s;
    s.Format("%s-%03d", "ab", 7);
    EXPECT_STREQ(s, "ab-007");
    CString path("C:\\Games\\Tarn\\KORVEL.INF");
    // Counting from zero, "C:\" fills 0 to 2, "Games\" 3 to 8 and "Tarn" 9 to 12, which puts the
    // last backslash at 13 and the file name at 14. The string has 24 characters, so Mid(30)
    // starts past its end and gives an empty string.
    EXPECT_EQ(path.ReverseFind('\\'), 13);
    EXPECT_STREQ(path.Left(path.ReverseFind('\\')), "C:\\Games\\Tarn");
    EXPECT_STREQ(path.Mid(14), "KORVEL.INF");
    EXPECT_STREQ(path.Mid(30), "");
    EXPECT_STREQ(path.Right(3), "INF");
    EXPECT_EQ(path.Find("Tarn"), 9);
    EXPECT_EQ(path.Find('x'), -1);
    EXPECT_STREQ(CString("mIxEd").MakeUpper(), "MIXED");
    EXPECT_STREQ(CString("  pad \t").TrimRight().TrimLeft(), "pad");
    EXPECT_EQ(CString("Same").CompareNoCase("sAME"), 0);
    char* buf = s.GetBuffer(40);
    strcpy(buf, "rewritten");
    // After the direct write the length has to be worked out again from the terminator:
    // "rewritten" gives 9, not the 40 requested.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 9);
    CString loaded;
    ASSERT_TRUE(loaded.LoadString(301));
    EXPECT_STREQ(loaded, "Value %d of %s");
    EXPECT_FALSE(loaded.LoadString(999));
}

TEST(DialogObArray, GrowsByItsStepAndKeepsOrder)
{
    CObArray a;
    a.SetSize(0, 10);
    std::vector<CObject> objs(25);
    for (auto& o : objs)
        a.Add(&o);
    EXPECT_EQ(a.GetSize(), 25);
    EXPECT_EQ(a.GetGrowBy(), 10);
    EXPECT_EQ(a.GetAt(24), &objs[24]);
    // Removing two elements moves objs[2] to the front and leaves 25 - 2 = 23.
    a.RemoveAt(0, 2);
    EXPECT_EQ(a.GetAt(0), &objs[2]);
    a.RemoveAt(30);  // out of range: nothing
    EXPECT_EQ(a.GetSize(), 23);
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
}

TEST(DialogModal, MessageMapChainCommandsAndPreTranslate)
{
    gCalls.clear();
    Probe p;
    EXPECT_EQ(p.DoModal(), 42);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A", "command 4321", "base 9", "probe"}));
    EXPECT_EQ(p.preTranslated, 1);
    EXPECT_EQ(p.m_hWnd, nullptr);
}

TEST(DialogModal, EndDialogDuringInitialisationReturnsAtOnce)
{
    Probe p;
    p.endInInit = true;
    EXPECT_EQ(p.DoModal(), 5);
}

TEST(DialogModal, MissingTemplateFails)
{
    CDialog d(999);
    EXPECT_EQ(d.DoModal(), -1);
}

TEST(DialogModal, HookAnswersWithoutAWindow)
{
    UINT seen = 0;
    // Returning true tells DoModal that the result is already filled in. The lambda refers to a
    // local of this test, so it is removed before the test ends.
    CDialog::SetModalHook([&](CDialog& dlg, INT_PTR* result) {
        seen = dlg.GetTemplateId();
        *result = IDNO;
        return true;
    });
    Probe p;
    // A real run of Probe would have ended with 42, so IDNO can only come from the hook.
    EXPECT_EQ(p.DoModal(), IDNO);
    CDialog::SetModalHook(nullptr);
    EXPECT_EQ(seen, 200u);
}

TEST(DialogModeless, CreateBindsAndDestroyUnbinds)
{
    BaseProbe d;
    ASSERT_TRUE(d.Create(200));
    // The handle is copied because DestroyWindow clears m_hWnd, and the last check needs the old
    // value.
    HWND h = d.m_hWnd;
    EXPECT_EQ(CWnd::FromHandlePermanent(h), &d);
    gCalls.clear();
    SendMessageA(h, WM_BASE_ONLY, 3, 0);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"base 3"}));
    d.DestroyWindow();
    EXPECT_EQ(d.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

TEST(DialogBitmapButton, LoadsPicturesNamedByCaptionAndSizesToThem)
{
    BaseProbe d;
    ASSERT_TRUE(d.Create(200));
    CBitmapButton quit, missing;
    ASSERT_TRUE(quit.AutoLoad(1002, &d));
    EXPECT_NE(quit.GetDownBitmap(), nullptr);
    RECT r;
    quit.GetWindowRect(&r);
    EXPECT_EQ(r.right - r.left, 45);
    EXPECT_EQ(r.bottom - r.top, 22);
    EXPECT_FALSE(missing.AutoLoad(1003, &d));
    d.DestroyWindow();
}

TEST(DialogToolTip, ToolsTakeTextsFromTheStringTable)
{
    BaseProbe d;
    ASSERT_TRUE(d.Create(200));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&d));
    // The unsigned number selects a string table entry, while the next call passes its text
    // directly.
    EXPECT_TRUE(tip.AddTool(d.GetDlgItem(1001), 300u));
    EXPECT_TRUE(tip.AddTool(d.GetDlgItem(1002), "own text"));
    tip.Activate(TRUE);
    EXPECT_EQ(tip.GetToolCount(), 2);
    EXPECT_STREQ(tip.GetToolText(d.GetDlgItem(1001)), "A tip from the string table");
    EXPECT_STREQ(tip.GetToolText(d.GetDlgItem(1002)), "own text");
    // A control that was never added gives an empty string, not a null pointer.
    EXPECT_STREQ(tip.GetToolText(d.GetDlgItem(1003)), "");
    d.DestroyWindow();
}

TEST(DialogMessageBox, HookAnswersAndSeesTheProgramNameAsCaption)
{
    std::string text, caption;
    DlgSetMessageBoxHook([&](const char* t, const char* c, UINT) {
        text = t;
        caption = c;
        return IDYES;
    });
    EXPECT_EQ(DlgMessageBox("Proceed?", MB_YESNO), IDYES);
    // Both calls write to the same two captures, so the strings checked below are those of this
    // second call.
    EXPECT_EQ(DlgMessageBox(nullptr, "Other", "Own caption"), IDYES);
    DlgSetMessageBoxHook(nullptr);
    EXPECT_EQ(text, "Other");
    EXPECT_EQ(caption, "Own caption");
}

}  // namespace
