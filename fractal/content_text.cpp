/*
 * Holds the content's translated labels and status format in one constant table, and looks them up
 * by language and key. Rows must follow the order of UiLanguage and columns that of
 * ContentTextKey, since both are used directly as indexes. Each status format must keep the same
 * placeholders in the same order, because one argument list serves all languages.
 */
#include "fractal/content_text.h"

namespace fractal {

namespace {

// The French labels keep French typography: a plain space before each colon.
constexpr ContentTextTable kContentText = {
    // English
    {L"Animation", L"Zoom Speed:", L"Color Style:", L"Auto cycle", L"Smooth gradient", L"Contour bands",
     L"Stripe average", L"Triangle inequality (TIA)", L"Classic",
     L"Zoom: 10%s | FPS: %.0f | Speed: %d%% | Style: %s | Path: %d (%s)"},
    // Korean
    {L"애니메이션", L"줌 속도:", L"컬러 스타일:", L"자동 순환", L"부드러운 그라데이션", L"등고선 밴드",
     L"스트라이프 평균", L"삼각 부등식 (TIA)", L"클래식",
     L"줌: 10%s | FPS: %.0f | 속도: %d%% | 스타일: %s | 경로: %d (%s)"},
    // Japanese
    {L"アニメーション", L"ズーム速度:", L"カラースタイル:", L"自動切り替え", L"スムーズグラデーション",
     L"等高線バンド", L"ストライプ平均", L"三角不等式 (TIA)", L"クラシック",
     L"ズーム: 10%s | FPS: %.0f | 速度: %d%% | スタイル: %s | パス: %d (%s)"},
    // Chinese
    {L"动画", L"缩放速度:", L"颜色样式:", L"自动循环", L"平滑渐变", L"等高线带", L"条纹平均",
     L"三角不等式 (TIA)", L"经典",
     L"缩放: 10%s | FPS: %.0f | 速度: %d%% | 样式: %s | 路径: %d (%s)"},
    // German
    {L"Animation", L"Zoom-Geschwindigkeit:", L"Farbstil:", L"Automatisch wechseln", L"Glatter Verlauf",
     L"Konturbänder", L"Streifenmittel", L"Dreiecksungleichung (TIA)", L"Klassisch",
     L"Zoom: 10%s | FPS: %.0f | Speed: %d%% | Stil: %s | Pfad: %d (%s)"},
    // French
    {L"Animation", L"Vitesse de zoom :", L"Style de couleur :", L"Cycle automatique", L"Dégradé lisse",
     L"Bandes de contour", L"Moyenne des rayures", L"Inégalité triangulaire (TIA)", L"Classique",
     L"Zoom : 10%s | FPS : %.0f | Vitesse : %d%% | Style : %s | Chemin : %d (%s)"},
    // Spanish
    {L"Animación", L"Velocidad de zoom:", L"Estilo de color:", L"Ciclo automático", L"Degradado suave",
     L"Bandas de contorno", L"Promedio de franjas", L"Desigualdad triangular (TIA)", L"Clásico",
     L"Zoom: 10%s | FPS: %.0f | Velocidad: %d%% | Estilo: %s | Ruta: %d (%s)"},
};

}  // namespace

const ContentTextTable& ContentText() { return kContentText; }

// Takes the table as a parameter, so the fallbacks work for tables with absent entries too. The
// result is never null and points either into the table's texts or at a literal, so callers must
// not free it.
const wchar_t* LookupContentText(const ContentTextTable& table, int32_t language, int32_t key) {
    // The key is checked before it indexes a row: 9 is the last valid one, and 10 or -1 gives an
    // empty text.
    if (key < 0 || key >= kContentTextKeyCount) return L"";
    const wchar_t* text = table[wsse::LanguageRow(language)][key];
    if (!text) text = table[wsse::English][key];
    // The English entry may be absent as well, which leaves the empty text as the last resort.
    return text ? text : L"";
}

// The language is asked for on each call, so a text fetched earlier doesn't follow a later
// language change.
const wchar_t* GetContentText(int32_t key) { return LookupContentText(kContentText, wsse::CurrentUiLanguage(), key); }

}  // namespace fractal
