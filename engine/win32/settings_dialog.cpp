/*
 * Runs the modal settings dialog: fills it from the settings, writes them back on OK and handles
 * the update check and the links. ShowSettingsDialog puts a DialogContext on its stack and
 * publishes it through one global pointer, from which SettingsDialogProc hands it to the handlers.
 * The content takes part at fixed points: it sets up its own controls, sees some of the messages,
 * and applies and saves its values on OK. Update results arrive as a message of their own, change
 * the status line and make the layout fit again.
 */
#include "engine/win32/settings_dialog.h"

#include <commctrl.h>
#include <shellapi.h>

#include <iterator>
#include <memory>
#include <string>

#include "engine/text_format.h"
#include "engine/ui_text.h"
#include "engine/win32/file_version_reader.h"
#include "engine/win32/handle.h"
#include "engine/win32/registry_store.h"
#include "engine/win32/settings_dialog_ids.h"
#include "engine/win32/settings_dialog_layout.h"
#include "engine/win32/update_check.h"

namespace wsse {

namespace {

// Control identifiers of the dialog template.
enum ControlId : int {
    ForceCpuBox = IDC_FORCE_CPU,
    ShowInfoBox = IDC_SHOW_INFO,
    ShowClockBox = IDC_SHOW_CLOCK,
    CheckUpdatesButtonId = IDC_CHECK_UPDATES,
    UpdateStatus = IDC_UPDATE_STATUS,
    ShowContentBox = IDC_SHOW_CONTENT,
    RenderingLabel = IDC_RENDERING_GROUP,
    DisplayLabel = IDC_DISPLAY_GROUP,
    UpdateLabel = IDC_UPDATE_GROUP,
    Header = IDC_HEADER,
    CreditLink = IDC_CREDIT_LINK,
    SupportText = IDC_SUPPORT_LINE,
    DonateLink = IDC_DONATE_LINK,
};

// Markup for a link control; the href of the link used comes back in the notification that
// OnNotify handles.
constexpr wchar_t kDonateLinks[] =
    L"<a href=\"https://ko-fi.com/orbelle\">Ko-fi</a>  <a href=\"https://www.buymeacoffee.com/orbelle\">Buy Me a "
    L"Coffee</a>";

// The one dialog's context, for the lifetime of ShowSettingsDialog.
struct DialogContext {
    // Borrowed from the caller of ShowSettingsDialog, which outlasts the modal dialog.
    const EngineConfig* config = nullptr;
    EngineSettings* settings = nullptr;
    IScreenSaverContent* content = nullptr;
    // WM_SETFONT does not pass ownership, so the fonts live here until the dialog has closed.
    UniqueFont largeFont;
    UniqueFont boldFont;
    int headerBottom = 0;
    SettingsDialogLayout layout;
    // Goes with downloadUrl: OnUpdateResult fills both, and OnUpdateButton uses the address only
    // when this is set.
    bool updateAvailable = false;
    wchar_t downloadUrl[512] = {};
};

// Points to the context while the dialog runs and is null otherwise. There is one slot, so a
// second dialog opened during the first would take it over and leave it null on closing.
DialogContext* context = nullptr;

void SetText(HWND dialog, int id, const wchar_t* text) { SetDlgItemTextW(dialog, id, text); }

bool IsChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void Check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

void Show(HWND dialog, int id, bool visible) { ShowWindow(GetDlgItem(dialog, id), visible ? SW_SHOW : SW_HIDE); }

void Enable(HWND dialog, int id, bool enabled) { EnableWindow(GetDlgItem(dialog, id), enabled); }

void EnableRenderingGroup(HWND dialog, bool enabled) {
    Enable(dialog, RenderingLabel, enabled);
    Enable(dialog, ForceCpuBox, enabled);
}

// "Orbelle v1.3.0" from the running module's file version, or the name alone.
std::wstring HeaderText(const wchar_t* productName) {
    std::wstring header = productName ? productName : L"";
    FileVersion version;
    if (!ReadModuleFileVersion(version)) return header;
    return header + FormatText(L" v%u.%u.%u", {unsigned{version.major}, unsigned{version.minor}, unsigned{version.build}});
}

void CreateFonts(HWND dialog, DialogContext& ctx) {
    HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    LOGFONTW description{};
    // Without a font to start from, the controls keep the one they have.
    if (!dialogFont || !GetObjectW(dialogFont, sizeof description, &description)) return;
    LOGFONTW large = description;
    // One and a half times the size, multiplied before dividing. Heights are usually negative
    // here, and the sign carries through: -12 * 3 / 2 = -18, and -11 gives -33 / 2 = -16.
    large.lfHeight = description.lfHeight * 3 / 2;
    ctx.largeFont.Reset(CreateFontIndirectW(&large));
    LOGFONTW bold = description;
    bold.lfWeight = FW_BOLD;
    ctx.boldFont.Reset(CreateFontIndirectW(&bold));
    SendMessageW(GetDlgItem(dialog, Header), WM_SETFONT, reinterpret_cast<WPARAM>(ctx.largeFont.Get()), FALSE);
    for (int id : {RenderingLabel, DisplayLabel, UpdateLabel})
        SendMessageW(GetDlgItem(dialog, id), WM_SETFONT, reinterpret_cast<WPARAM>(ctx.boldFont.Get()), FALSE);
}

void MeasureHeaderBand(HWND dialog, DialogContext& ctx) {
    RECT header{0, 0, 0, SETTINGS_HEADER_BOTTOM};
    // Converts dialog units to pixels with the dialog's own font, so the white band matches the
    // placement of the template's controls.
    MapDialogRect(dialog, &header);
    ctx.headerBottom = header.bottom;
}

// A new text on the update line or its button may need another width or a second line.
void ShowUpdateLine(HWND dialog, DialogContext& ctx, const wchar_t* status, const wchar_t* button = nullptr) {
    // The texts are set before Fit, which measures the controls with what they now show. A null
    // button text leaves the button's label alone.
    SetText(dialog, UpdateStatus, status);
    if (button) SetText(dialog, CheckUpdatesButtonId, button);
    ctx.layout.Fit(dialog);
}

void BeginUpdateCheck(HWND dialog, DialogContext& ctx) {
    ShowUpdateLine(dialog, ctx, GetUiText(UpdateChecking));
    StartUpdateCheck(dialog, ctx.config->updateHost, ctx.config->updatePath, ctx.config->userAgent);
}

// Lays the dialog out for its texts once they are all set; the content laid out its section before.
void FitToTexts(HWND dialog, DialogContext& ctx, SIZE templateClient) {
    // The line gets its text before the first measurement, so the dialog opens with room for it.
    if (ctx.config->hasUpdateCheck) SetText(dialog, UpdateStatus, GetUiText(UpdateChecking));
    ctx.layout.Capture(dialog, *ctx.config, templateClient);
    ctx.layout.Fit(dialog);
}

BOOL OnInitDialog(HWND dialog, DialogContext& ctx) {
    const EngineConfig& config = *ctx.config;
    const EngineSettings& settings = *ctx.settings;
    RECT templateClient{};
    // Read before anything is changed, because the layout takes the template's size as its
    // starting point.
    GetClientRect(dialog, &templateClient);
    SetWindowTextW(dialog, FormatText(GetUiText(SettingsTitle), {config.productName}).c_str());
    const std::pair<int, int> texts[] = {
        {RenderingLabel, RenderingGroup}, {ForceCpuBox, ForceCpuLabel},     {DisplayLabel, DisplayGroup},
        {ShowContentBox, ShowContentLabel}, {ShowInfoBox, ShowInfoLabel},   {ShowClockBox, ShowClockLabel},
        {UpdateLabel, UpdateGroup},       {CheckUpdatesButtonId, CheckUpdatesButton}, {IDOK, OkButton},
        {IDCANCEL, CancelButton}};
    for (auto [id, key] : texts) SetText(dialog, id, GetUiText(key));
    SetText(dialog, Header, HeaderText(config.productName).c_str());

    Check(dialog, ForceCpuBox, settings.ForceCPU);
    Check(dialog, ShowContentBox, settings.ShowContent);
    Check(dialog, ShowInfoBox, settings.ShowOverlay);
    Check(dialog, ShowClockBox, settings.ShowClock);

    // Hiding leaves the check marks as set above; OnOk decides separately which of the boxes it
    // reads.
    Show(dialog, RenderingLabel, config.hasGpuRenderer);
    Show(dialog, ForceCpuBox, config.hasGpuRenderer);
    Show(dialog, ShowInfoBox, config.hasInfoOverlay);
    Show(dialog, ShowClockBox, config.hasClock);
    for (int id : {UpdateLabel, UpdateStatus, CheckUpdatesButtonId}) Show(dialog, id, config.hasUpdateCheck);

    // The fonts come first: the content copies its section title's bold font from the rendering label.
    CreateFonts(dialog, ctx);
    if (ctx.content) ctx.content->InitSettingsControls(dialog);
    // Brings the group into the state that OnCommand gives it when the content box is cleared
    // later.
    if (!settings.ShowContent) EnableRenderingGroup(dialog, false);

    SetText(dialog, CreditLink, GetUiText(CreditLine));
    SetText(dialog, SupportText, GetUiText(SupportLine));
    SetText(dialog, DonateLink, kDonateLinks);
    MeasureHeaderBand(dialog, ctx);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    FitToTexts(dialog, ctx, {templateClient.right, templateClient.bottom});

    // Started after the layout has been captured, since the result calls Fit again.
    if (config.hasUpdateCheck) StartUpdateCheck(dialog, config.updateHost, config.updatePath, config.userAgent);
    // TRUE lets the system give the focus to the first suitable control.
    return TRUE;
}

void OnOk(HWND dialog, DialogContext& ctx) {
    const EngineConfig& config = *ctx.config;
    EngineSettings& settings = *ctx.settings;
    settings.ForceCPU = IsChecked(dialog, ForceCpuBox);
    settings.ShowContent = IsChecked(dialog, ShowContentBox);
    // A box hidden for lack of the feature is not read, so the loaded value stays and is written
    // back unchanged below.
    if (config.hasInfoOverlay) settings.ShowOverlay = IsChecked(dialog, ShowInfoBox);
    if (config.hasClock) settings.ShowClock = IsChecked(dialog, ShowClockBox);
    RegistryStore store;
    WriteSettingBool(store, L"ForceCPU", settings.ForceCPU);
    WriteSettingBool(store, L"ShowContent", settings.ShowContent);
    WriteSettingBool(store, L"ShowOverlay", settings.ShowOverlay);
    WriteSettingBool(store, L"ShowClock", settings.ShowClock);
    if (ctx.content) {
        // The content reads its controls first and saves afterwards; the dialog must still exist
        // for that, so EndDialog comes last.
        ctx.content->ApplySettingsControls(dialog);
        ctx.content->SaveSettings();
    }
    EndDialog(dialog, IDOK);
}

void OnUpdateButton(HWND dialog, DialogContext& ctx) {
    // The address came from the network: only a web page is ever handed to the shell.
    if (ctx.updateAvailable && IsHttpsAddress(ctx.downloadUrl)) {
        ShellExecuteW(nullptr, L"open", ctx.downloadUrl, nullptr, nullptr, SW_SHOWNORMAL);
        // Ends as a cancel, so changes made in the dialog are not saved.
        EndDialog(dialog, IDCANCEL);
        // Also asks an owner window to close. The message is posted, not sent, so it is handled
        // after this handler has returned. RunSettings passes no owner, and then nothing happens
        // here.
        if (HWND owner = GetWindow(dialog, GW_OWNER)) PostMessageW(owner, WM_CLOSE, 0, 0);
        return;
    }
    BeginUpdateCheck(dialog, ctx);
}

BOOL OnCommand(HWND dialog, WPARAM wParam, LPARAM lParam, DialogContext& ctx) {
    switch (LOWORD(wParam)) {
    case ShowContentBox:
        // The group follows the box immediately, though the setting itself does not change before
        // OK. The content gets the same command, so it can adjust its own controls.
        EnableRenderingGroup(dialog, IsChecked(dialog, ShowContentBox));
        if (ctx.content) ctx.content->HandleSettingsMessage(dialog, WM_COMMAND, wParam, lParam);
        return TRUE;
    case CheckUpdatesButtonId: OnUpdateButton(dialog, ctx); return TRUE;
    case IDOK: OnOk(dialog, ctx); return TRUE;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    }
    return FALSE;
}

BOOL OnNotify(const NMHDR* header) {
    if (header->idFrom != CreditLink && header->idFrom != DonateLink) return FALSE;
    // Links answer to a mouse click and to the Enter key; other notifications from them are left
    // to the default handling.
    if (header->code != NM_CLICK && header->code != NM_RETURN) return FALSE;
    // The larger structure may be read only now: other controls send WM_NOTIFY with other data
    // behind the header.
    const auto* link = reinterpret_cast<const NMLINK*>(header);
    if (link->item.szUrl[0]) ShellExecuteW(nullptr, L"open", link->item.szUrl, nullptr, nullptr, SW_SHOWNORMAL);
    return TRUE;
}

void OnUpdateResult(HWND dialog, WPARAM result, LPARAM lParam, DialogContext& ctx) {
    // Takes ownership of the pointer at once, so it is freed in the branches that do not use it
    // too.
    std::unique_ptr<UpdateInfo> info(reinterpret_cast<UpdateInfo*>(lParam));
    if (result == UpdateIsLatest) {
        ShowUpdateLine(dialog, ctx, GetUiText(UpdateLatest));
    } else if (result != UpdateIsAvailable) {
        // Any result code other than the two known ones is shown as a failed check.
        ShowUpdateLine(dialog, ctx, GetUiText(UpdateFailed));
    } else if (info) {
        wchar_t status[128];
        FormatInto(status, 128, GetUiText(UpdateAvailable), {info->version});
        // The address is copied because info is freed on return, while the button may be pressed
        // much later.
        CopyText(ctx.downloadUrl, static_cast<int>(std::size(ctx.downloadUrl)), info->url);
        ctx.updateAvailable = true;
        ShowUpdateLine(dialog, ctx, status, GetUiText(UpdateDownload));
    }
}

BOOL OnEraseBackground(HWND dialog, HDC dc, const DialogContext& ctx) {
    RECT client{};
    GetClientRect(dialog, &client);
    // The whole area is filled first and the two white bands are painted over it.
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RECT header{0, 0, client.right, ctx.headerBottom};
    FillRect(dc, &header, white);
    // The band's edges are asked for at each erase, since Fit may have moved the links when a text
    // grew.
    RECT links{0, ctx.layout.LinksTop(), client.right, ctx.layout.LinksBottom()};
    FillRect(dc, &links, white);
    return TRUE;
}

INT_PTR OnStaticColour(HDC dc, HWND control) {
    int id = GetDlgCtrlID(control);
    if (id == Header) {
        // Text would otherwise be drawn on a box in the background colour; the returned brush
        // matches the white band behind the control.
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_HOTLIGHT));
        return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
    }
    if (id == CreditLink || id == SupportText || id == DonateLink) {
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
    }
    // No brush of our own: the dialog's default colours apply.
    return FALSE;
}

// Returns FALSE for messages it leaves to the dialog manager. The context is set before the dialog
// is created, so it is there when WM_INITDIALOG arrives.
INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!context) return FALSE;
    DialogContext& ctx = *context;
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog, ctx);
    case WM_COMMAND: return OnCommand(dialog, wParam, lParam, ctx);
    case WM_HSCROLL:
        return ctx.content && ctx.content->HandleSettingsMessage(dialog, message, wParam, lParam);
    case WM_NOTIFY: return OnNotify(reinterpret_cast<const NMHDR*>(lParam));
    case WM_ERASEBKGND:
        // A dialog procedure's return value just says whether the message was handled; the actual
        // result goes into DWLP_MSGRESULT. WM_CTLCOLORSTATIC below is an exception and returns its
        // brush directly.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, OnEraseBackground(dialog, reinterpret_cast<HDC>(wParam), ctx));
        return TRUE;
    case WM_CTLCOLORSTATIC: return OnStaticColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    // The close box counts as Cancel.
    case WM_CLOSE: EndDialog(dialog, IDCANCEL); return TRUE;
    case UpdateResultMessage: OnUpdateResult(dialog, wParam, lParam, ctx); return TRUE;
    }
    return FALSE;
}

}  // namespace

bool ShowSettingsDialog(HINSTANCE instance, HWND owner, const EngineConfig& config, EngineSettings& settings,
                        IScreenSaverContent* content) {
    DialogContext ctx;
    ctx.config = &config;
    ctx.settings = &settings;
    ctx.content = content;
    context = &ctx;
    // Blocks until EndDialog, so the addresses in ctx stay valid for the dialog's whole life.
    INT_PTR result = DialogBoxParamW(instance, MAKEINTRESOURCEW(config.settingsDialogId), owner, SettingsDialogProc, 0);
    context = nullptr;
    // A dialog that could not be created returns 0 or -1, which counts as not confirmed, just like
    // Cancel.
    return result == IDOK;
}

}  // namespace wsse
