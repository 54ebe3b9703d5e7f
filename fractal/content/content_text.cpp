#include "fractal/content/content_text.h"

namespace fractal {

namespace {

// The French labels keep French typography: a plain space before each colon.
constexpr ContentTextTable kContentText = {
    {  // AnimationSection
        L"Animation",  // English
        L"애니메이션",  // Korean
        L"アニメーション",  // Japanese
        L"动画",  // Chinese
        L"Animation",  // German
        L"Animation",  // French
        L"Animación",  // Spanish
    },
    {  // ZoomSpeedLabel
        L"&Zoom Speed:",  // English
        L"줌 속도(&Z):",  // Korean
        L"ズーム速度(&Z):",  // Japanese
        L"缩放速度(&Z):",  // Chinese
        L"&Zoom-Geschwindigkeit:",  // German
        L"Vitesse de &zoom :",  // French
        L"Velocidad de &zoom:",  // Spanish
    },
    {  // ColorStyleLabel
        L"Color &Style:",  // English
        L"컬러 스타일(&S):",  // Korean
        L"カラースタイル(&S):",  // Japanese
        L"颜色样式(&S):",  // Chinese
        L"Farb&stil:",  // German
        L"&Style de couleur :",  // French
        L"&Estilo de color:",  // Spanish
    },
    {  // AutoCycleName
        L"Auto cycle",  // English
        L"자동 순환",  // Korean
        L"自動切り替え",  // Japanese
        L"自动循环",  // Chinese
        L"Automatisch wechseln",  // German
        L"Cycle automatique",  // French
        L"Ciclo automático",  // Spanish
    },
    {  // SmoothName
        L"Smooth gradient",  // English
        L"부드러운 그라데이션",  // Korean
        L"スムーズグラデーション",  // Japanese
        L"平滑渐变",  // Chinese
        L"Glatter Verlauf",  // German
        L"Dégradé lisse",  // French
        L"Degradado suave",  // Spanish
    },
    {  // ContourName
        L"Contour bands",  // English
        L"등고선 밴드",  // Korean
        L"等高線バンド",  // Japanese
        L"等高线带",  // Chinese
        L"Konturbänder",  // German
        L"Bandes de contour",  // French
        L"Bandas de contorno",  // Spanish
    },
    {  // StripeName
        L"Stripe average",  // English
        L"스트라이프 평균",  // Korean
        L"ストライプ平均",  // Japanese
        L"条纹平均",  // Chinese
        L"Streifenmittel",  // German
        L"Moyenne des rayures",  // French
        L"Promedio de franjas",  // Spanish
    },
    {  // TiaName
        L"Triangle inequality (TIA)",  // English
        L"삼각 부등식 (TIA)",  // Korean
        L"三角不等式 (TIA)",  // Japanese
        L"三角不等式 (TIA)",  // Chinese
        L"Dreiecksungleichung (TIA)",  // German
        L"Inégalité triangulaire (TIA)",  // French
        L"Desigualdad triangular (TIA)",  // Spanish
    },
    {  // ClassicName
        L"Classic",  // English
        L"클래식",  // Korean
        L"クラシック",  // Japanese
        L"经典",  // Chinese
        L"Klassisch",  // German
        L"Classique",  // French
        L"Clásico",  // Spanish
    },
    {  // StatusFormat
        L"Zoom: 10%s | FPS: %.0f | Speed: %d%% | Style: %s | Path: %d (%s)",  // English
        L"줌: 10%s | FPS: %.0f | 속도: %d%% | 스타일: %s | 경로: %d (%s)",  // Korean
        L"ズーム: 10%s | FPS: %.0f | 速度: %d%% | スタイル: %s | パス: %d (%s)",  // Japanese
        L"缩放: 10%s | FPS: %.0f | 速度: %d%% | 样式: %s | 路径: %d (%s)",  // Chinese
        L"Zoom: 10%s | FPS: %.0f | Speed: %d%% | Stil: %s | Pfad: %d (%s)",  // German
        L"Zoom : 10%s | FPS : %.0f | Vitesse : %d%% | Style : %s | Chemin : %d (%s)",  // French
        L"Zoom: 10%s | FPS: %.0f | Velocidad: %d%% | Estilo: %s | Ruta: %d (%s)",  // Spanish
    },
    {  // DeepDivesLabel
        L"Deep di&ves past double precision",  // English
        L"배정밀도 한계를 넘는 딥 다이브(&V)",  // Korean
        L"倍精度の限界を超えるディープダイブ(&V)",  // Japanese
        L"超越双精度极限的深潜(&V)",  // Chinese
        L"&Tiefe Tauchgänge jenseits doppelter Genauigkeit",  // German
        L"&Plongées profondes au-delà de la double précision",  // French
        L"In&mersiones profundas más allá de la doble precisión",  // Spanish
    },
    {  // DeepDiveStatus
        L"deep dive",  // English
        L"딥 다이브",  // Korean
        L"ディープダイブ",  // Japanese
        L"深潜",  // Chinese
        L"tiefer Tauchgang",  // German
        L"plongée profonde",  // French
        L"inmersión profunda",  // Spanish
    },
};

}  // namespace

const ContentTextTable& ContentText() { return kContentText; }

const wchar_t* GetContentText(int32_t key) { return wsse::LookUpText(kContentText, wsse::CurrentUiLanguage(), key); }

}  // namespace fractal
