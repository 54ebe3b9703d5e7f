#include "engine/win32/dialog/settings_dialog.h"

#include <commctrl.h>
#include <shellapi.h>

#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "engine/dialog/colour_contrast.h"
#include "engine/dialog/dialog_template.h"
#include "engine/text/text_format.h"
#include "engine/text/ui_text.h"
#include "engine/win32/dialog/control_fit.h"
#include "engine/win32/dialog/dpi.h"
#include "engine/win32/system/file_version_reader.h"
#include "engine/win32/system/handle.h"
#include "engine/win32/system/registry_store.h"
#include "engine/win32/dialog/settings_dialog_ids.h"
#include "engine/win32/dialog/settings_dialog_layout.h"
#include "engine/win32/dialog/update_check.h"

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
    FollowPowerPlanBox = IDC_FOLLOW_POWER_PLAN,
    RenderingLabel = IDC_RENDERING_GROUP,
    DisplayLabel = IDC_DISPLAY_GROUP,
    UpdateLabel = IDC_UPDATE_GROUP,
    Header = IDC_HEADER,
    CreditLink = IDC_CREDIT_LINK,
    SupportText = IDC_SUPPORT_LINE,
    DonateLink = IDC_DONATE_LINK,
};

constexpr wchar_t kDonateLinks[] =
    L"<a href=\"https://ko-fi.com/orbelle\">Ko-fi</a>  <a href=\"https://www.buymeacoffee.com/orbelle\">Buy Me a "
    L"Coffee</a>";

// The one dialog's context, for the lifetime of ShowSettingsDialog.
struct DialogContext {
    const EngineConfig* config = nullptr;
    EngineSettings* settings = nullptr;
    IScreenSaverContent* content = nullptr;
    std::optional<DialogTemplate> dialogTemplate;  // the sizes every DPI is laid out from
    UniqueFont dialogFont;
    UniqueFont largeFont;
    UniqueFont boldFont;
    SIZE templateClient{};  // the template's client area at the DPI of the moment
    int headerBottom = 0;
    SettingsDialogLayout layout;
    bool updateAvailable = false;
    wchar_t downloadUrl[512] = {};
};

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

// The template's font at a DPI, as the dialog manager makes it; without a template, the dialog's own.
LOGFONTW DialogFontAt(HWND dialog, const DialogContext& ctx, UINT dpi) {
    LOGFONTW font{};
    if (!ctx.dialogTemplate || !ctx.dialogTemplate->pointSize) {
        HFONT own = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
        if (own) GetObjectW(own, sizeof font, &font);
        return font;
    }
    const DialogTemplate& dialogTemplate = *ctx.dialogTemplate;
    font.lfHeight = -MulDiv(dialogTemplate.pointSize, static_cast<int>(dpi), 72);
    font.lfWeight = dialogTemplate.weight;
    font.lfItalic = dialogTemplate.italic;
    font.lfCharSet = static_cast<BYTE>(dialogTemplate.charset);
    font.lfQuality = PROOF_QUALITY;
    const size_t length = std::min<size_t>(dialogTemplate.typeface.size(), LF_FACESIZE - 1);
    for (size_t i = 0; i < length; ++i) font.lfFaceName[i] = static_cast<wchar_t>(dialogTemplate.typeface[i]);
    return font;
}

// The dialog's fonts for a DPI: its own on every control, the large one on the header and the bold
// one on the group titles. The old fonts go only once no control holds them.
void MakeFonts(HWND dialog, DialogContext& ctx, UINT dpi) {
    const LOGFONTW description = DialogFontAt(dialog, ctx, dpi);
    UniqueFont normal(CreateFontIndirectW(&description));
    LOGFONTW large = description;
    large.lfHeight = description.lfHeight * 3 / 2;
    UniqueFont largeFont(CreateFontIndirectW(&large));
    LOGFONTW bold = description;
    bold.lfWeight = FW_BOLD;
    UniqueFont boldFont(CreateFontIndirectW(&bold));
    if (!normal || !largeFont || !boldFont) return;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(normal.Get()), FALSE);
    SendMessageW(GetDlgItem(dialog, Header), WM_SETFONT, reinterpret_cast<WPARAM>(largeFont.Get()), FALSE);
    for (int id : {RenderingLabel, DisplayLabel, UpdateLabel})
        SendMessageW(GetDlgItem(dialog, id), WM_SETFONT, reinterpret_cast<WPARAM>(boldFont.Get()), FALSE);
    NoteDialogLayout(dialog, dpi, normal.Get());
    ctx.dialogFont = std::move(normal);
    ctx.largeFont = std::move(largeFont);
    ctx.boldFont = std::move(boldFont);
}

// Sizes the client area, keeping the frame the window has; at a new DPI, from the suggested corner.
void SetClientSize(HWND dialog, SIZE client, const RECT* suggested) {
    RECT window{}, current{};
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &current);
    const int frameX = window.right - window.left - current.right, frameY = window.bottom - window.top - current.bottom;
    const POINT corner = suggested ? POINT{suggested->left, suggested->top} : POINT{window.left, window.top};
    SetWindowPos(dialog, nullptr, corner.x, corner.y, client.cx + frameX, client.cy + frameY,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Lays the template out afresh for a DPI: the fonts made for it, then every control and the client
// area where the template puts them in dialog units. Fitting the texts comes after.
void LayOutTemplate(HWND dialog, DialogContext& ctx, UINT dpi, const RECT* suggested) {
    MakeFonts(dialog, ctx, dpi);
    const DialogBaseUnits base = BaseUnitsOf(dialog);
    if (ctx.dialogTemplate) {
        for (const DialogTemplateItem& item : ctx.dialogTemplate->items) {
            // MoveWindow rather than PlaceControl: a drop-down list takes its template height, that of its open list.
            const LayoutBox box = ControlUnitsToPixels(item.units, base);
            if (HWND control = GetDlgItem(dialog, item.id)) MoveWindow(control, box.left, box.top, box.Width(), box.Height(), FALSE);
        }
        const LayoutBox client = DialogUnitsToPixels({0, 0, ctx.dialogTemplate->width, ctx.dialogTemplate->height}, base);
        SetClientSize(dialog, {client.right, client.bottom}, suggested);
    }
    RECT client{};
    GetClientRect(dialog, &client);
    ctx.templateClient = {client.right, client.bottom};
    ctx.headerBottom = DialogUnitsToPixels({0, 0, 0, SETTINGS_HEADER_BOTTOM}, base).bottom;
}

// Whether the focused link is the last of its control (the first, going backwards).
bool AtLastLink(HWND link, bool backwards) {
    int focused = -1, count = 0;
    for (LITEM item{}; ; ++count) {
        item.mask = LIF_ITEMINDEX | LIF_STATE;
        item.iLink = count;
        item.stateMask = LIS_FOCUSED;
        if (!SendMessageW(link, LM_GETITEM, 0, reinterpret_cast<LPARAM>(&item))) break;
        if (item.state & LIS_FOCUSED) focused = count;
    }
    return backwards ? focused <= 0 : focused < 0 || focused == count - 1;
}

// The link controls from the keyboard. Tab goes from link to link and, after the last one, on to the
// next control: Wine's link control would keep Tab and go round its links for ever (and moves its
// focus while merely asked), so at the last link the question is not passed on. Space opens the
// focused link as Enter does; the control answers Enter alone, and a dialog keeps Enter for its
// default button unless the control asks for it.
LRESULT CALLBACK LinkKeys(HWND link, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (message) {
    case WM_GETDLGCODE: {
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        const bool keyDown = key && key->message == WM_KEYDOWN;
        if (keyDown && key->wParam == VK_TAB && AtLastLink(link, GetKeyState(VK_SHIFT) < 0)) return 0;
        const LRESULT code = DefSubclassProc(link, message, wParam, lParam);
        const bool opens = keyDown && (key->wParam == VK_RETURN || key->wParam == VK_SPACE);
        return opens ? code | DLGC_WANTMESSAGE : code;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) return DefSubclassProc(link, WM_KEYDOWN, VK_RETURN, lParam);
        break;
    case WM_CHAR:
        if (wParam == L' ') return 0;
        break;
    case WM_NCDESTROY: RemoveWindowSubclass(link, LinkKeys, 0); break;
    }
    return DefSubclassProc(link, message, wParam, lParam);
}

void ListenToLinkKeys(HWND dialog) {
    for (int id : {CreditLink, DonateLink}) SetWindowSubclass(GetDlgItem(dialog, id), LinkKeys, 0, 0);
}

// A new text on the update line or its button may need another width or a second line.
void ShowUpdateLine(HWND dialog, DialogContext& ctx, const wchar_t* status, const wchar_t* button = nullptr) {
    SetText(dialog, UpdateStatus, status);
    if (button) SetText(dialog, CheckUpdatesButtonId, button);
    ctx.layout.Fit(dialog);
}

void BeginUpdateCheck(HWND dialog, DialogContext& ctx) {
    ShowUpdateLine(dialog, ctx, GetUiText(UpdateChecking));
    StartUpdateCheck(dialog, ctx.config->updateHost, ctx.config->updatePath, ctx.config->userAgent);
}

// Lays the dialog out for its texts once they are all set; the content laid out its section before.
void FitToTexts(HWND dialog, DialogContext& ctx) {
    ctx.layout.Capture(dialog, *ctx.config, ctx.templateClient);
    ctx.layout.Fit(dialog);
}

// On a monitor of another DPI: everything laid out again from the template, as when the dialog opened
// there, keeping the texts it shows now.
void OnDpiChanged(HWND dialog, DialogContext& ctx, WPARAM wParam, LPARAM lParam) {
    LayOutTemplate(dialog, ctx, LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
    if (ctx.content) ctx.content->HandleSettingsMessage(dialog, WM_DPICHANGED, wParam, lParam);
    FitToTexts(dialog, ctx);
}

BOOL OnInitDialog(HWND dialog, DialogContext& ctx) {
    const EngineConfig& config = *ctx.config;
    const EngineSettings& settings = *ctx.settings;
    SetWindowTextW(dialog, FormatText(GetUiText(SettingsTitle), {config.productName}).c_str());
    const std::pair<int, int> texts[] = {
        {RenderingLabel, RenderingGroup}, {ForceCpuBox, ForceCpuLabel},     {DisplayLabel, DisplayGroup},
        {ShowContentBox, ShowContentLabel}, {ShowInfoBox, ShowInfoLabel},   {ShowClockBox, ShowClockLabel},
        {FollowPowerPlanBox, FollowPowerPlanLabel}, {UpdateLabel, UpdateGroup},
        {CheckUpdatesButtonId, CheckUpdatesButton}, {IDOK, OkButton},     {IDCANCEL, CancelButton}};
    for (auto [id, key] : texts) SetText(dialog, id, GetUiText(key));
    SetText(dialog, Header, HeaderText(config.productName).c_str());

    Check(dialog, ForceCpuBox, settings.ForceCPU);
    Check(dialog, ShowContentBox, settings.ShowContent);
    Check(dialog, ShowInfoBox, settings.ShowOverlay);
    Check(dialog, ShowClockBox, settings.ShowClock);
    Check(dialog, FollowPowerPlanBox, settings.FollowPowerPlan);

    Show(dialog, RenderingLabel, config.hasGpuRenderer);
    Show(dialog, ForceCpuBox, config.hasGpuRenderer);
    Show(dialog, ShowInfoBox, config.hasInfoOverlay);
    Show(dialog, ShowClockBox, config.hasClock);
    for (int id : {UpdateLabel, UpdateStatus, CheckUpdatesButtonId}) Show(dialog, id, config.hasUpdateCheck);

    // The fonts come first: the content copies its section title's bold font from the rendering label.
    TakeOverDialogDpiChanges(dialog);
    LayOutTemplate(dialog, ctx, WindowDpi(dialog), nullptr);
    if (ctx.content) ctx.content->InitSettingsControls(dialog);
    if (!settings.ShowContent) EnableRenderingGroup(dialog, false);

    SetText(dialog, CreditLink, GetUiText(CreditLine));
    SetText(dialog, SupportText, GetUiText(SupportLine));
    SetText(dialog, DonateLink, kDonateLinks);
    ListenToLinkKeys(dialog);
    if (config.hasUpdateCheck) SetText(dialog, UpdateStatus, GetUiText(UpdateChecking));
    FitToTexts(dialog, ctx);

    if (config.hasUpdateCheck) StartUpdateCheck(dialog, config.updateHost, config.updatePath, config.userAgent);
    return TRUE;
}

void OnOk(HWND dialog, DialogContext& ctx) {
    const EngineConfig& config = *ctx.config;
    EngineSettings& settings = *ctx.settings;
    settings.ForceCPU = IsChecked(dialog, ForceCpuBox);
    settings.ShowContent = IsChecked(dialog, ShowContentBox);
    if (config.hasInfoOverlay) settings.ShowOverlay = IsChecked(dialog, ShowInfoBox);
    if (config.hasClock) settings.ShowClock = IsChecked(dialog, ShowClockBox);
    settings.FollowPowerPlan = IsChecked(dialog, FollowPowerPlanBox);
    RegistryStore store;
    WriteSettingBool(store, L"ForceCPU", settings.ForceCPU);
    WriteSettingBool(store, L"ShowContent", settings.ShowContent);
    WriteSettingBool(store, L"ShowOverlay", settings.ShowOverlay);
    WriteSettingBool(store, L"ShowClock", settings.ShowClock);
    WriteSettingBool(store, L"FollowPowerPlan", settings.FollowPowerPlan);
    if (ctx.content) {
        ctx.content->ApplySettingsControls(dialog);
        ctx.content->SaveSettings();
    }
    EndDialog(dialog, IDOK);
}

void OnUpdateButton(HWND dialog, DialogContext& ctx) {
    // The address came from the network: only a web page is ever handed to the shell.
    if (ctx.updateAvailable && IsHttpsAddress(ctx.downloadUrl)) {
        ShellExecuteW(nullptr, L"open", ctx.downloadUrl, nullptr, nullptr, SW_SHOWNORMAL);
        EndDialog(dialog, IDCANCEL);
        if (HWND owner = GetWindow(dialog, GW_OWNER)) PostMessageW(owner, WM_CLOSE, 0, 0);
        return;
    }
    BeginUpdateCheck(dialog, ctx);
}

BOOL OnCommand(HWND dialog, WPARAM wParam, LPARAM lParam, DialogContext& ctx) {
    switch (LOWORD(wParam)) {
    case ShowContentBox:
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
    if (header->code != NM_CLICK && header->code != NM_RETURN) return FALSE;
    const auto* link = reinterpret_cast<const NMLINK*>(header);
    if (link->item.szUrl[0]) ShellExecuteW(nullptr, L"open", link->item.szUrl, nullptr, nullptr, SW_SHOWNORMAL);
    return TRUE;
}

void OnUpdateResult(HWND dialog, WPARAM result, LPARAM lParam, DialogContext& ctx) {
    std::unique_ptr<UpdateInfo> info(reinterpret_cast<UpdateInfo*>(lParam));
    if (result == UpdateIsLatest) {
        ShowUpdateLine(dialog, ctx, GetUiText(UpdateLatest));
    } else if (result != UpdateIsAvailable) {
        ShowUpdateLine(dialog, ctx, GetUiText(UpdateFailed));
    } else if (info) {
        wchar_t status[128];
        FormatInto(status, 128, GetUiText(UpdateAvailable), {info->version});
        CopyText(ctx.downloadUrl, static_cast<int>(std::size(ctx.downloadUrl)), info->url);
        ctx.updateAvailable = true;
        ShowUpdateLine(dialog, ctx, status, GetUiText(UpdateDownload));
    }
}

Rgb ToRgb(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

// The bands are document areas: the scheme's window colour behind its window text, which every
// scheme (a high-contrast one above all) keeps readable. The header takes the hot-light colour only
// where that colour can be read on the band.
HBRUSH BandBrush() { return GetSysColorBrush(COLOR_WINDOW); }

COLORREF HeaderTextColour() {
    const Rgb text = ReadableTextColour(ToRgb(GetSysColor(COLOR_HOTLIGHT)), ToRgb(GetSysColor(COLOR_WINDOWTEXT)),
                                        ToRgb(GetSysColor(COLOR_WINDOW)));
    return RGB(text.r, text.g, text.b);
}

BOOL OnEraseBackground(HWND dialog, HDC dc, const DialogContext& ctx) {
    RECT client{};
    GetClientRect(dialog, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RECT header{0, 0, client.right, ctx.headerBottom};
    FillRect(dc, &header, BandBrush());
    RECT links{0, ctx.layout.LinksTop(), client.right, ctx.layout.LinksBottom()};
    FillRect(dc, &links, BandBrush());
    return TRUE;
}

INT_PTR OnStaticColour(HDC dc, HWND control) {
    const int id = GetDlgCtrlID(control);
    if (id != Header && id != CreditLink && id != SupportText && id != DonateLink) return FALSE;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, id == Header ? HeaderTextColour() : GetSysColor(COLOR_WINDOWTEXT));
    return reinterpret_cast<INT_PTR>(BandBrush());
}

// The common controls keep their own copy of the system colours: a dialog passes a scheme change on.
void OnSystemColoursChanged(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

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
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, OnEraseBackground(dialog, reinterpret_cast<HDC>(wParam), ctx));
        return TRUE;
    case WM_CTLCOLORSTATIC: return OnStaticColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DPICHANGED: OnDpiChanged(dialog, ctx, wParam, lParam); return TRUE;
    case WM_SYSCOLORCHANGE: OnSystemColoursChanged(dialog); return FALSE;
    case WM_CLOSE: EndDialog(dialog, IDCANCEL); return TRUE;
    // The noted font goes with the dialog's context: no property may outlive it.
    case WM_DESTROY: ForgetDialogLayout(dialog); return FALSE;
    case UpdateResultMessage: OnUpdateResult(dialog, wParam, lParam, ctx); return TRUE;
    }
    return FALSE;
}

std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE instance, int id) {
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return std::nullopt;
    return ParseDialogTemplate({static_cast<const std::byte*>(bytes), SizeofResource(instance, found)});
}

}  // namespace

bool ShowSettingsDialog(HINSTANCE instance, HWND owner, const EngineConfig& config, EngineSettings& settings,
                        IScreenSaverContent* content) {
    DialogContext ctx;
    ctx.config = &config;
    ctx.settings = &settings;
    ctx.content = content;
    ctx.dialogTemplate = LoadDialogTemplate(instance, config.settingsDialogId);
    context = &ctx;
    INT_PTR result = DialogBoxParamW(instance, MAKEINTRESOURCEW(config.settingsDialogId), owner, SettingsDialogProc, 0);
    context = nullptr;
    return result == IDOK;
}

}  // namespace wsse
