/*
 * Drives an update run in two halves on the download page. RunUpdate connects, looks first for a
 * newer version of this program, and only when there is none goes through the selected products,
 * noting each one whose archive verified in m_retrieved. ApplyUpdates later walks gProductList
 * again and applies the noted ones. m_cancel, m_downloaded and gSelfUpdateDone choose the closing
 * text and buttons. Rows of the page's list count selected products only, so both halves must step
 * their row numbers alike.
 */
#include "tools/update/update_run.h"
#include "platform/dialogs/app.h"
#include "platform/dialogs/message_box.h"
#include "tools/common/darv_product.h"
#include "tools/common/korvel_files.h"
#include "tools/common/update_log.h"
#include "tools/update/internet_hook.h"
#include "tools/update/patch_details_dlg.h"
#include "tools/update/patch_info.h"
#include "tools/update/resource.h"
#include "tools/update/signature.h"
#include "tools/update/update_state.h"
#include "tools/update/wizard_pages.h"
#include <commctrl.h>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

void GetOwnProductVersion(CString& out)
{
    out = GetOwnVersionValue("ProductVersion");
}

void RemoveChar(CString& text, char c)
{
    CString r;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] != c)
            r += text[i];
    text = r;
}

CString ShortDateText()
{
    time_t now = time(nullptr);
    struct tm* t = localtime(&now);
    char buf[16] = "";
    // Eight characters, as in "03/07/25", and the ending null fit in buf.
    strftime(buf, sizeof buf, "%m/%d/%y", t);
    return buf;
}

namespace {
CString load_string(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

CString after_last_slash(const CString& s)
{
    // Without a slash ReverseFind gives -1, so the whole text is returned.
    return s.Mid(s.ReverseFind('/') + 1);
}

void arrow()
{
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

void busy()
{
    SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
}

// Downloads an archive and its signature and checks them; a bad archive
// does not stay on disk.
int download_verified(CDARVInternetHook& hook, const CString& remote, const CString& local)
{
    // The result is 1 for a verified archive, 0 when the archive itself did not arrive, and -1
    // when its signature is missing or does not verify. The product loop shows 0 as "Failed" and
    // -1 as "Refused".
    if (!hook.DownloadFile(remote, local))
        return 0;
    CString sig = local + SIGNATURE_SUFFIX;
    if (!hook.DownloadFile(remote + SIGNATURE_SUFFIX, sig) ||
        !VerifyFileSignature(local, sig, gUpdateSettings.publicKeyFile)) {
        DeleteFileA(local);
        DeleteFileA(sig);
        return -1;
    }
    return 1;
}
}

void CDARVDownLoadProgress::RunUpdate()
{
    busy();
    auto hook = std::make_unique<CDARVInternetHook>(this);
    // A scratch record for the searches that are not for a product's archive: this program's own
    // update and the TXT notes. It keeps their results out of the product records.
    CDARVProduct request;
    // The run holds the window's thread until it ends, so messages are pumped between the blocking
    // steps to let the page repaint and take clicks.
    PumpMessages(m_hWnd);
    HWND list = GetDlgItem(IDC_DOWNLOAD_LIST);
    bool ownUpdate = false;
    m_retrieved.clear();
    // What the page says when the run ends early.
    CString stopText = "Update has been canceled.";

    if (!hook->OpenInternet()) {
        StepStartButton();
        stopText = "Incomplete Internet connection.";
        SetDlgItemText(IDC_DOWNLOAD_STATUS, stopText);
        ::SetWindowTextA(FrameItem(IDCANCEL), "Close");
        // Sends the closing code to its canceled branch, which shows stopText again and hides the
        // start button.
        m_cancel = 1;
    } else {
        PumpMessages(m_hWnd);
        CDARVPatchDetailsDlg details;

        SetDlgItemText(IDC_DOWNLOAD_STATUS, "Checking for updates to Auto Update.");
        CString own;
        GetOwnProductVersion(own);
        // A version such as "4, 1, 0, 2" becomes "4102", the same bare form the product levels get
        // further down.
        RemoveChar(own, ',');
        RemoveChar(own, ' ');
        // A program without a version looks for nothing of its own.
        request.patchVersion = own;
        request.folder = PrivateWorkFolder();
        request.downloadPath = PrivateWorkFolder();
        request.dirName = "DARVPATCH";
        if (own.IsEmpty() || !hook->FindUpdate(&request, "EXE")) {
            SetDlgItemText(IDC_DOWNLOAD_STATUS, "Auto Update is current.");
        } else {
            // Set before the download is tried, so the product loop is passed over whether the
            // self-update succeeds or not.
            ownUpdate = true;
            DlgMessageBox(m_hWnd, load_string(IDS_SELF_UPDATE), load_string(IDS_SELF_UPDATE_CAPTION),
                          MB_OK | MB_ICONQUESTION);
            // A private folder, emptied of any earlier helper.
            CreateDirectoryPath(request.downloadPath);
            // A helper left by an earlier run would otherwise pass the FileExists test after
            // ApplyPatch.
            DeleteFileA(request.downloadPath + SELF_UPDATE_HELPER);
            // Until here downloadPath was only the folder. A dirName of "a/b/X.EXE" makes it the
            // full path of X.EXE in that folder.
            request.downloadPath += after_last_slash(request.dirName);
            m_fileSize = request.updateSize;
            EndDownloadProgress();
            if (download_verified(*hook, request.dirName, request.downloadPath) == 1) {
                CDARVPatchInfo info(2);
                // The result is not used: what decides is whether the archive unpacked and left a
                // helper, because the helper puts the new version in place.
                info.ApplyPatch(&request);
                // Only a helper that came out of this verified archive.
                CString helper = PrivateWorkFolder() + SELF_UPDATE_HELPER;
                if (info.m_unpacked && FileExists(helper))
                    gSelfUpdateHelper = helper;
                SetDlgItemText(IDC_DOWNLOAD_STATUS, "Upgrading utility.");
                gSelfUpdateDone = gSelfUpdateHelper.IsEmpty() ? 0 : 1;
                // Without its helper the new version cannot be put in place:
                // the run ends, and says so.
                if (!gSelfUpdateDone) {
                    m_cancel = 1;
                    stopText = "The update of Auto Update could not be completed.";
                }
            } else {
                // A refused update of this program ends the run: nothing of it
                // runs, and no product is examined by the old version.
                m_cancel = 1;
                stopText = "The update of Auto Update could not be verified.";
                SetDlgItemText(IDC_DOWNLOAD_STATUS, stopText);
            }
        }

        int row = 0;
        for (int i = 0; !ownUpdate && i < gProductList.GetCount(); ++i) {
            CDARVProduct* p = gProductList.GetAt(i);
            busy();
            // An unselected product has no row in the list, so row must not advance here.
            if (!p->selected)
                continue;
            SetRowStatus(row, "Checking");
            ::UpdateWindow(list);
            PumpMessages(m_hWnd);
            // A cross-reference or a recorded level that is no patch level
            // is refused: it would search the server with wildcards.
            bool refused = p->patchVersion == "0.0.0.0" && !hook->CrossReferenceVersion(p);
            RemoveChar(p->patchVersion, '.');
            refused = refused || !IsPatchLevel(p->patchVersion);
            // Copied before the search for the archive, because a successful FindUpdate leaves the
            // remote path of the file in p->dirName, while the search for the notes has to start
            // from the same name as the first one.
            request.patchVersion = p->patchVersion;
            request.dirName = p->dirName;
            bool skipped = false;
            if (refused) {
                SetRowStatus(row, "Refused");
            } else if (!hook->FindUpdate(p, "EXE")) {
                SetRowStatus(row, "No updates");
            } else {
                SetRowStatus(row, "Updates found");
                ::UpdateWindow(list);
                CString folder = p->folder + DOWNLOAD_SUBFOLDER;
                CreateDirectoryPath(folder);
                p->downloadPath = folder + after_last_slash(p->dirName);
                // The same product found twice (its folder and its key)
                // takes the archive its first record retrieved.
                bool again = false;
                // Local archive paths are compared without regard to case, so two records match
                // when both their folder and the archive's name agree.
                for (CDARVProduct* r : m_retrieved)
                    again = again || r->downloadPath.CompareNoCase(p->downloadPath) == 0;
                if (again) {
                    // The second record is noted too, so that ApplyUpdates also brings its row up
                    // to date; skipped keeps the archive from being downloaded again.
                    m_retrieved.push_back(p);
                    SetRowStatus(row, "Retrieved");
                    skipped = true;
                }

                // The notes go beside the archive under the same name: "X.EXE" becomes "X.TXT".
                // Cutting three characters relies on an extension of that length.
                request.downloadPath = p->downloadPath.Left(p->downloadPath.GetLength() - 3) + "TXT";
                if (!again && hook->FindUpdate(&request, "TXT")) {
                    m_fileSize = request.updateSize;
                    EndDownloadProgress();
                    CString question = load_string(IDS_MORE_INFO);
                    int at = question.Find("%1");
                    // The two characters of "%1" give way to the title. A text without them is
                    // shown as it stands.
                    if (at >= 0)
                        question = question.Left(at) + p->title + question.Mid(at + 2);
                    if (DlgMessageBox(m_hWnd, question, load_string(IDS_MORE_INFO_CAPTION),
                                      MB_YESNO | MB_ICONQUESTION) == IDYES) {
                        SetDlgItemText(IDC_DOWNLOAD_STATUS, "Retrieving update information file.");
                        // Notes that cannot be downloaded do not hold up the update, and neither
                        // does answering No. Only closing the details with a result other than 1
                        // skips the product.
                        if (hook->DownloadFile(request.dirName, request.downloadPath)) {
                            details.m_notesPath = request.downloadPath;
                            StopAnimation();
                            if (details.DoModal() != 1) {
                                SetRowStatus(row, "Skiped");
                                UpdateLog(LOG_PATCH_SKIPPED);
                                skipped = true;
                            }
                        }
                        PaintTopLevelWindows();
                    }
                    SetDlgItemText(IDC_DOWNLOAD_STATUS, "Continue updating.");
                    ::ShowWindow(GetDlgItem(IDC_DOWNLOAD_PROGRESS), SW_HIDE);
                    StopAnimation();
                    PumpMessages(m_hWnd);
                }
                if (!skipped) {
                    SetRowStatus(row, "Downloading");
                    // The search for the notes may have left their size here, so the archive's
                    // size is set again before its download.
                    m_fileSize = p->updateSize;
                    int got = download_verified(*hook, p->dirName, p->downloadPath);
                    // A cancel outranks the result of the download: even a verified archive is
                    // deleted and left out of m_retrieved. Since m_cancel stays set after the
                    // break, the closing code offers no Continue button, even when earlier
                    // products were retrieved.
                    if (m_cancel) {
                        SetRowStatus(row, "Canceled");
                        DeleteFileA(p->downloadPath);
                        break;
                    }
                    if (got == 1) {
                        m_downloaded = 1;
                        m_retrieved.push_back(p);
                        SetRowStatus(row, "Retrieved");
                    } else {
                        // Nothing of a failed or unverified archive is kept or run.
                        SetRowStatus(row, got < 0 ? "Refused" : "Failed");
                    }
                    m_cancel = 0;
                }
                EndDownloadProgress();
            }
            // Also written for products that were refused or had no update, so the date tells when
            // the product was last examined, not when a patch was applied. A canceled product
            // leaves the loop before this line.
            WritePrivateProfileStringA("Ident", "PatchDate", ShortDateText(), p->folder + "Korvel.inf");
            PumpMessages(m_hWnd);
            ++row;
        }
    }

    ::ShowWindow(GetDlgItem(IDC_DOWNLOAD_PROGRESS), SW_HIDE);
    StopAnimation();
    ::EnableWindow(FrameItem(IDCANCEL), TRUE);
    ::EnableWindow(FrameItem(IDC_NEXT), FALSE);
    ::EnableWindow(FrameItem(IDC_BACK), FALSE);
    HWND start = GetDlgItem(IDC_DOWNLOAD_START);
    // A cancel is ruled out first, so it wins over archives already retrieved. A self-update that
    // has its helper and was not canceled gets to the third branch, where the frame's cancel
    // button is relabeled to continue.
    if (m_downloaded && !m_cancel) {
        SetDlgItemText(IDC_DOWNLOAD_STATUS, "Downloading is complete.\nClick continue to apply the Updates.\n"
                                            "You may wish to log off the Internet at this time.");
        ::SetWindowTextA(start, "&Continue");
        m_state = 2;
        ::EnableWindow(start, TRUE);
    } else if (m_cancel) {
        SetDlgItemText(IDC_DOWNLOAD_STATUS, stopText);
        ::ShowWindow(start, SW_HIDE);
        ::SetWindowTextA(FrameItem(IDCANCEL), "&Close");
    } else if (gSelfUpdateDone) {
        SetDlgItemText(IDC_DOWNLOAD_STATUS, "Click on the Continue button to complete updating process.");
        ::ShowWindow(start, SW_HIDE);
        ::SetWindowTextA(FrameItem(IDCANCEL), "&Continue");
    } else {
        SetDlgItemText(IDC_DOWNLOAD_STATUS, "There are no updates to download at this time.");
        ::ShowWindow(start, SW_HIDE);
        ::SetWindowTextA(FrameItem(IDCANCEL), "&Close");
    }
    arrow();
}

// Returns how many noted records were not updated; a failed archive shared by two records counts
// twice. The list of noted records is emptied at the end, so a second call applies nothing.
int CDARVDownLoadProgress::ApplyUpdates()
{
    CDARVPatchInfo info(2);
    SetDlgItemText(IDC_DOWNLOAD_STATUS, "Applying updates.");
    // An archive that two records of one product share is applied once.
    std::vector<std::pair<CString, int>> applied;
    int failed = 0;
    int row = 0;
    for (int i = 0; i < gProductList.GetCount(); ++i) {
        CDARVProduct* p = gProductList.GetAt(i);
        // m_retrieved holds pointers to the records of gProductList, not copies, so that list must
        // keep its records between RunUpdate and this method.
        bool retrieved = false;
        for (CDARVProduct* r : m_retrieved)
            retrieved = retrieved || r == p;
        if (retrieved) {
            UpdateLog(LOG_PATCH_EXPLOSION, p->title.c_str());
            SetRowStatus(row, "Updating");
            // -1 stands for an archive not tried yet. ApplyPatch gives 0 or 1 and both are
            // remembered, so a failed archive is not tried again for its second record.
            int ok = -1;
            for (const auto& a : applied)
                if (a.first.CompareNoCase(p->downloadPath) == 0)
                    ok = a.second;
            if (ok < 0) {
                ok = info.ApplyPatch(p);
                applied.emplace_back(p->downloadPath, ok);
            }
            if (!ok)
                ++failed;
            SetRowStatus(row, ok ? "Updated" : "Not updated");
            Invalidate();
            UpdateWindow();
        }
        // Stepped for each selected product, retrieved or not, to stay level with the rows
        // RunUpdate filled.
        if (p->selected)
            ++row;
    }
    m_retrieved.clear();
    return failed;
}
