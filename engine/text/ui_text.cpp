#include "engine/text/ui_text.h"

namespace wsse {

static_assert(BatterySaverStatus + 1 == kUiTextKeyCount, "every key has a column in the table");

// The author's links, shared by every language's credit line (markup of the settings dialog's link control).
#define ORBELLE_CREDIT_LINKS                                                                   \
    L"<a href=\"mailto:mara@orbelle.app\">Mara Lindqvist</a>  ("                               \
    L"<a href=\"https://orbelle.app\">orbelle.app</a>  "                                       \
    L"<a href=\"https://github.com/tallowmere/orbelle-screensaver\">GitHub</a>  "              \
    L"<a href=\"https://mastodon.social/@orbelle\">Mastodon</a>)"

TextTable<kUiTextKeyCount> UiText = {
    {  // AdminRequired
        L"Administrator privileges are required.",  // English
        L"관리자 권한이 필요합니다.",  // Korean
        L"管理者権限が必要です。",  // Japanese
        L"需要管理员权限。",  // Chinese
        L"Administratorrechte sind erforderlich.",  // German
        L"Des privilèges d'administrateur sont requis.",  // French
        L"Se requieren privilegios de administrador.",  // Spanish
    },
    {  // InstallFailed
        L"Failed to install to System32 (error %lu).\nPlease try again with administrator privileges.",  // English
        L"System32에 설치하지 못했습니다(오류 %lu).\n관리자 권한으로 다시 시도하세요.",  // Korean
        L"System32 へのインストールに失敗しました (エラー %lu)。\n管理者権限でもう一度お試しください。",  // Japanese
        L"无法安装到 System32（错误 %lu）。\n请以管理员权限重试。",  // Chinese
        L"Installation in System32 fehlgeschlagen (Fehler %lu).\nBitte versuchen Sie es mit Administratorrechten erneut.",  // German
        L"Échec de l'installation dans System32 (erreur %lu).\nVeuillez réessayer avec des privilèges d'administrateur.",  // French
        L"No se pudo instalar en System32 (error %lu).\nVuelva a intentarlo con privilegios de administrador.",  // Spanish
    },
    {  // InstallDone
        L"%s has been installed!\n\nClick OK to open Screen Saver settings.",  // English
        L"%s이(가) 설치되었습니다!\n\n확인을 누르면 화면 보호기 설정이 열립니다.",  // Korean
        L"%s をインストールしました！\n\nOK をクリックするとスクリーン セーバーの設定が開きます。",  // Japanese
        L"%s 已安装！\n\n单击“确定”打开屏幕保护程序设置。",  // Chinese
        L"%s wurde installiert!\n\nKlicken Sie auf OK, um die Bildschirmschoner-Einstellungen zu öffnen.",  // German
        L"%s a été installé !\n\nCliquez sur OK pour ouvrir les paramètres de l'écran de veille.",  // French
        L"¡%s se ha instalado!\n\nHaga clic en Aceptar para abrir la configuración del protector de pantalla.",  // Spanish
    },
    {  // UninstallConfirm
        L"Uninstall %s?",  // English
        L"%s을(를) 제거하시겠습니까?",  // Korean
        L"%s をアンインストールしますか？",  // Japanese
        L"卸载 %s？",  // Chinese
        L"%s deinstallieren?",  // German
        L"Désinstaller %s ?",  // French
        L"¿Desinstalar %s?",  // Spanish
    },
    {  // UninstalledAfterReboot
        L"%s has been uninstalled.\nSome files are in use and will be deleted after reboot.",  // English
        L"%s이(가) 제거되었습니다.\n일부 파일이 사용 중이므로 다시 시작한 후 삭제됩니다.",  // Korean
        L"%s をアンインストールしました。\n一部のファイルは使用中のため、再起動後に削除されます。",  // Japanese
        L"%s 已卸载。\n部分文件正在使用中，将在重启后删除。",  // Chinese
        L"%s wurde deinstalliert.\nEinige Dateien werden noch verwendet und nach einem Neustart gelöscht.",  // German
        L"%s a été désinstallé.\nCertains fichiers sont en cours d'utilisation et seront supprimés après le redémarrage.",  // French
        L"%s se ha desinstalado.\nAlgunos archivos están en uso y se eliminarán después de reiniciar.",  // Spanish
    },
    {  // UninstallDone
        L"%s has been uninstalled.",  // English
        L"%s이(가) 제거되었습니다.",  // Korean
        L"%s をアンインストールしました。",  // Japanese
        L"%s 已卸载。",  // Chinese
        L"%s wurde deinstalliert.",  // German
        L"%s a été désinstallé.",  // French
        L"%s se ha desinstalado.",  // Spanish
    },
    {  // ReplacePrompt
        L"%s v%s is installed.\nReplace with %s?",  // English
        L"%s v%s이(가) 설치되어 있습니다.\n%s(으)로 교체하시겠습니까?",  // Korean
        L"%s v%s がインストールされています。\n%s に置き換えますか？",  // Japanese
        L"已安装 %s v%s。\n要替换为 %s 吗？",  // Chinese
        L"%s v%s ist installiert.\nDurch %s ersetzen?",  // German
        L"%s v%s est installé.\nLe remplacer par %s ?",  // French
        L"%s v%s está instalado.\n¿Reemplazarlo por %s?",  // Spanish
    },
    {  // ReplaceCommand
        L"Replace\nRemove %s and install %s",  // English
        L"교체\n%s을(를) 제거하고 %s 설치",  // Korean
        L"置き換え\n%s を削除して %s をインストール",  // Japanese
        L"替换\n移除 %s 并安装 %s",  // Chinese
        L"Ersetzen\n%s entfernen und %s installieren",  // German
        L"Remplacer\nSupprimer %s et installer %s",  // French
        L"Reemplazar\nQuitar %s e instalar %s",  // Spanish
    },
    {  // ReinstallPrompt
        L"Version v%s is already installed.\nReinstall?",  // English
        L"버전 v%s이(가) 이미 설치되어 있습니다.\n다시 설치하시겠습니까?",  // Korean
        L"バージョン v%s は既にインストールされています。\n再インストールしますか？",  // Japanese
        L"版本 v%s 已安装。\n要重新安装吗？",  // Chinese
        L"Version v%s ist bereits installiert.\nErneut installieren?",  // German
        L"La version v%s est déjà installée.\nLa réinstaller ?",  // French
        L"La versión v%s ya está instalada.\n¿Reinstalarla?",  // Spanish
    },
    {  // ReinstallCommand
        L"Reinstall\nReinstall the same version",  // English
        L"다시 설치\n같은 버전을 다시 설치",  // Korean
        L"再インストール\n同じバージョンを再インストール",  // Japanese
        L"重新安装\n重新安装相同版本",  // Chinese
        L"Neu installieren\nDieselbe Version erneut installieren",  // German
        L"Réinstaller\nRéinstaller la même version",  // French
        L"Reinstalar\nReinstalar la misma versión",  // Spanish
    },
    {  // UpgradePrompt
        L"Version v%s is already installed.\nUpgrade?",  // English
        L"버전 v%s이(가) 이미 설치되어 있습니다.\n업그레이드하시겠습니까?",  // Korean
        L"バージョン v%s は既にインストールされています。\nアップグレードしますか？",  // Japanese
        L"版本 v%s 已安装。\n要升级吗？",  // Chinese
        L"Version v%s ist bereits installiert.\nAktualisieren?",  // German
        L"La version v%s est déjà installée.\nMettre à niveau ?",  // French
        L"La versión v%s ya está instalada.\n¿Actualizar?",  // Spanish
    },
    {  // UpgradeCommand
        L"Upgrade\nUpgrade to the new version",  // English
        L"업그레이드\n새 버전으로 업그레이드",  // Korean
        L"アップグレード\n新しいバージョンにアップグレード",  // Japanese
        L"升级\n升级到新版本",  // Chinese
        L"Aktualisieren\nAuf die neue Version aktualisieren",  // German
        L"Mettre à niveau\nPasser à la nouvelle version",  // French
        L"Actualizar\nActualizar a la nueva versión",  // Spanish
    },
    {  // DowngradePrompt
        L"Version v%s is already installed.\nThe installed version is newer. Downgrade?",  // English
        L"버전 v%s이(가) 이미 설치되어 있습니다.\n설치된 버전이 더 최신입니다. 다운그레이드하시겠습니까?",  // Korean
        L"バージョン v%s は既にインストールされています。\nインストール済みのバージョンの方が新しいです。ダウングレードしますか？",  // Japanese
        L"版本 v%s 已安装。\n已安装的版本较新。要降级吗？",  // Chinese
        L"Version v%s ist bereits installiert.\nDie installierte Version ist neuer. Ältere Version installieren?",  // German
        L"La version v%s est déjà installée.\nLa version installée est plus récente. Revenir à la version antérieure ?",  // French
        L"La versión v%s ya está instalada.\nLa versión instalada es más reciente. ¿Volver a la versión anterior?",  // Spanish
    },
    {  // DowngradeCommand
        L"Downgrade\nRevert to the older version",  // English
        L"다운그레이드\n이전 버전으로 되돌리기",  // Korean
        L"ダウングレード\n古いバージョンに戻す",  // Japanese
        L"降级\n恢复到旧版本",  // Chinese
        L"Downgrade\nZur älteren Version zurückkehren",  // German
        L"Rétrograder\nRevenir à l'ancienne version",  // French
        L"Volver a la versión anterior\nRestaurar la versión más antigua",  // Spanish
    },
    {  // ChooseAction
        L"Choose an action.",  // English
        L"작업을 선택하세요.",  // Korean
        L"操作を選択してください。",  // Japanese
        L"请选择操作。",  // Chinese
        L"Wählen Sie eine Aktion.",  // German
        L"Choisissez une action.",  // French
        L"Elija una acción.",  // Spanish
    },
    {  // InstallCommand
        L"Install\nInstall as screen saver (admin required)",  // English
        L"설치\n화면 보호기로 설치(관리자 권한 필요)",  // Korean
        L"インストール\nスクリーン セーバーとしてインストール (管理者権限が必要)",  // Japanese
        L"安装\n安装为屏幕保护程序（需要管理员权限）",  // Chinese
        L"Installieren\nAls Bildschirmschoner installieren (Administratorrechte erforderlich)",  // German
        L"Installer\nInstaller comme écran de veille (droits d'administrateur requis)",  // French
        L"Instalar\nInstalar como protector de pantalla (requiere administrador)",  // Spanish
    },
    {  // PreviewCommand
        L"Preview\nRun without installing",  // English
        L"미리 보기\n설치하지 않고 실행",  // Korean
        L"プレビュー\nインストールせずに実行",  // Japanese
        L"预览\n不安装直接运行",  // Chinese
        L"Vorschau\nOhne Installation ausführen",  // German
        L"Aperçu\nExécuter sans installer",  // French
        L"Vista previa\nEjecutar sin instalar",  // Spanish
    },
    {  // UninstallCommand
        L"Uninstall\nRemove the installed screen saver",  // English
        L"제거\n설치된 화면 보호기 제거",  // Korean
        L"アンインストール\nインストール済みのスクリーン セーバーを削除",  // Japanese
        L"卸载\n移除已安装的屏幕保护程序",  // Chinese
        L"Deinstallieren\nDen installierten Bildschirmschoner entfernen",  // German
        L"Désinstaller\nSupprimer l'écran de veille installé",  // French
        L"Desinstalar\nQuitar el protector de pantalla instalado",  // Spanish
    },
    {  // SettingsTitle
        L"%s Settings",  // English
        L"%s 설정",  // Korean
        L"%s 設定",  // Japanese
        L"%s 设置",  // Chinese
        L"%s Einstellungen",  // German
        L"Paramètres de %s",  // French
        L"Configuración de %s",  // Spanish
    },
    {  // RenderingGroup
        L"Rendering",  // English
        L"렌더링",  // Korean
        L"レンダリング",  // Japanese
        L"渲染",  // Chinese
        L"Darstellung",  // German
        L"Rendu",  // French
        L"Renderizado",  // Spanish
    },
    {  // ForceCpuLabel
        L"Force C&PU rendering (no GPU)",  // English
        L"CPU 렌더링 강제 사용(GPU 사용 안 함)(&P)",  // Korean
        L"CPU レンダリングを強制 (GPU を使用しない)(&P)",  // Japanese
        L"强制使用 CPU 渲染（不使用 GPU）(&P)",  // Chinese
        L"&CPU-Darstellung erzwingen (keine GPU)",  // German
        L"Forcer le rendu par le &CPU (sans GPU)",  // French
        L"Forzar renderizado por &CPU (sin GPU)",  // Spanish
    },
    {  // DisplayGroup
        L"Display",  // English
        L"표시",  // Korean
        L"表示",  // Japanese
        L"显示",  // Chinese
        L"Anzeige",  // German
        L"Affichage",  // French
        L"Pantalla",  // Spanish
    },
    {  // ShowInfoLabel
        L"Show &info text",  // English
        L"정보 텍스트 표시(&I)",  // Korean
        L"情報テキストを表示(&I)",  // Japanese
        L"显示信息文本(&I)",  // Chinese
        L"&Infotext anzeigen",  // German
        L"Afficher le texte d'&information",  // French
        L"Mostrar texto &informativo",  // Spanish
    },
    {  // ShowClockLabel
        L"Show &clock",  // English
        L"시계 표시(&C)",  // Korean
        L"時計を表示(&C)",  // Japanese
        L"显示时钟(&C)",  // Chinese
        L"&Uhr anzeigen",  // German
        L"Afficher l'&horloge",  // French
        L"Mostrar &reloj",  // Spanish
    },
    {  // ShowContentLabel
        L"&Fractal rendering",  // English
        L"프랙탈 렌더링(&F)",  // Korean
        L"フラクタルを描画(&F)",  // Japanese
        L"分形渲染(&F)",  // Chinese
        L"&Fraktal-Darstellung",  // German
        L"Rendu de la &fractale",  // French
        L"Renderizado del &fractal",  // Spanish
    },
    {  // UpdateGroup
        L"Update",  // English
        L"업데이트",  // Korean
        L"更新",  // Japanese
        L"更新",  // Chinese
        L"Aktualisierung",  // German
        L"Mise à jour",  // French
        L"Actualización",  // Spanish
    },
    {  // CheckUpdatesButton
        L"Check for &updates",  // English
        L"업데이트 확인(&U)",  // Korean
        L"更新を確認(&U)",  // Japanese
        L"检查更新(&U)",  // Chinese
        L"&Nach Updates suchen",  // German
        L"&Rechercher des mises à jour",  // French
        L"&Buscar actualizaciones",  // Spanish
    },
    {  // OkButton
        L"OK",  // English
        L"확인",  // Korean
        L"OK",  // Japanese
        L"确定",  // Chinese
        L"OK",  // German
        L"OK",  // French
        L"Aceptar",  // Spanish
    },
    {  // CancelButton
        L"Cancel",  // English
        L"취소",  // Korean
        L"キャンセル",  // Japanese
        L"取消",  // Chinese
        L"Abbrechen",  // German
        L"Annuler",  // French
        L"Cancelar",  // Spanish
    },
    {  // UpdateChecking
        L"Checking for updates...",  // English
        L"업데이트 확인 중...",  // Korean
        L"更新を確認しています...",  // Japanese
        L"正在检查更新...",  // Chinese
        L"Suche nach Updates...",  // German
        L"Recherche de mises à jour...",  // French
        L"Buscando actualizaciones...",  // Spanish
    },
    {  // UpdateAvailable
        L"New version v%s available!",  // English
        L"새 버전 v%s을(를) 사용할 수 있습니다!",  // Korean
        L"新しいバージョン v%s が利用可能です！",  // Japanese
        L"有新版本 v%s 可用！",  // Chinese
        L"Neue Version v%s verfügbar!",  // German
        L"Nouvelle version v%s disponible !",  // French
        L"¡Nueva versión v%s disponible!",  // Spanish
    },
    {  // UpdateDownload
        L"&Download",  // English
        L"다운로드(&D)",  // Korean
        L"ダウンロード(&D)",  // Japanese
        L"下载(&D)",  // Chinese
        L"&Herunterladen",  // German
        L"&Télécharger",  // French
        L"&Descargar",  // Spanish
    },
    {  // UpdateLatest
        L"You have the latest version.",  // English
        L"최신 버전을 사용하고 있습니다.",  // Korean
        L"最新バージョンを使用しています。",  // Japanese
        L"您使用的已是最新版本。",  // Chinese
        L"Sie verwenden die neueste Version.",  // German
        L"Vous disposez de la dernière version.",  // French
        L"Tiene la versión más reciente.",  // Spanish
    },
    {  // UpdateFailed
        L"Update check failed.",  // English
        L"업데이트 확인에 실패했습니다.",  // Korean
        L"更新の確認に失敗しました。",  // Japanese
        L"检查更新失败。",  // Chinese
        L"Die Suche nach Updates ist fehlgeschlagen.",  // German
        L"La recherche de mises à jour a échoué.",  // French
        L"Error al buscar actualizaciones.",  // Spanish
    },
    {  // SettingsHint
        L"F1: Settings",  // English
        L"F1: 설정창",  // Korean
        L"F1: 設定",  // Japanese
        L"F1: 设置",  // Chinese
        L"F1: Einstellungen",  // German
        L"F1: Paramètres",  // French
        L"F1: Configuración",  // Spanish
    },
    {  // UsagePercentReal
        L" (%.0f%% in use)",  // English
        L" (%.0f%% 사용 중)",  // Korean
        L" (%.0f%% 使用中)",  // Japanese
        L" (%.0f%% 使用中)",  // Chinese
        L" (%.0f%% aktiv)",  // German
        L" (%.0f%% utilisé)",  // French
        L" (%.0f%% en uso)",  // Spanish
    },
    {  // UsagePercentInt
        L" (%d%% in use)",  // English
        L" (%d%% 사용 중)",  // Korean
        L" (%d%% 使用中)",  // Japanese
        L" (%d%% 使用中)",  // Chinese
        L" (%d%% aktiv)",  // German
        L" (%d%% utilisé)",  // French
        L" (%d%% en uso)",  // Spanish
    },
    {  // UnknownCpu
        L"Unknown CPU",  // English
        L"알 수 없는 CPU",  // Korean
        L"不明なCPU",  // Japanese
        L"未知 CPU",  // Chinese
        L"Unbekannte CPU",  // German
        L"CPU inconnu",  // French
        L"CPU desconocida",  // Spanish
    },
    {  // UnknownGpu
        L"Unknown GPU",  // English
        L"알 수 없는 GPU",  // Korean
        L"不明なGPU",  // Japanese
        L"未知 GPU",  // Chinese
        L"Unbekannte GPU",  // German
        L"GPU inconnu",  // French
        L"GPU desconocida",  // Spanish
    },
    {  // CreditLine
        L"Created by " ORBELLE_CREDIT_LINKS,  // English
        L"만든 사람: " ORBELLE_CREDIT_LINKS,  // Korean
        L"作成者: " ORBELLE_CREDIT_LINKS,  // Japanese
        L"作者：" ORBELLE_CREDIT_LINKS,  // Chinese
        L"Erstellt von " ORBELLE_CREDIT_LINKS,  // German
        L"Créé par " ORBELLE_CREDIT_LINKS,  // French
        L"Creado por " ORBELLE_CREDIT_LINKS,  // Spanish
    },
    {  // SupportLine
        L"If you enjoy Orbelle, please consider supporting development:",  // English
        L"Orbelle이 마음에 드신다면 개발 후원을 고려해 주세요:",  // Korean
        L"Orbelle を気に入っていただけたら、開発へのご支援をご検討ください:",  // Japanese
        L"如果您喜欢 Orbelle，欢迎支持它的开发：",  // Chinese
        L"Wenn Ihnen Orbelle gefällt, unterstützen Sie gerne die Entwicklung:",  // German
        L"Si vous appréciez Orbelle, pensez à soutenir son développement :",  // French
        L"Si le gusta Orbelle, considere apoyar su desarrollo:",  // Spanish
    },
    {  // UninstallFailed
        L"%s could not be uninstalled (error %lu).\nPlease try again with administrator privileges.",  // English
        L"%s을(를) 제거하지 못했습니다(오류 %lu).\n관리자 권한으로 다시 시도하세요.",  // Korean
        L"%s をアンインストールできませんでした (エラー %lu)。\n管理者権限でもう一度お試しください。",  // Japanese
        L"无法卸载 %s（错误 %lu）。\n请以管理员权限重试。",  // Chinese
        L"%s konnte nicht deinstalliert werden (Fehler %lu).\nBitte versuchen Sie es mit Administratorrechten erneut.",  // German
        L"Impossible de désinstaller %s (erreur %lu).\nVeuillez réessayer avec des privilèges d'administrateur.",  // French
        L"No se pudo desinstalar %s (error %lu).\nVuelva a intentarlo con privilegios de administrador.",  // Spanish
    },
    {  // ElevationCancelled
        L"The administrator prompt was cancelled; nothing was changed.",  // English
        L"관리자 권한 요청이 취소되어 아무것도 변경하지 않았습니다.",  // Korean
        L"管理者の確認が取り消されたため、何も変更されていません。",  // Japanese
        L"管理员权限请求已取消，未做任何更改。",  // Chinese
        L"Die Administratorabfrage wurde abgebrochen; es wurde nichts geändert.",  // German
        L"La demande d'administrateur a été annulée ; rien n'a été modifié.",  // French
        L"Se canceló la solicitud de administrador; no se cambió nada.",  // Spanish
    },
    {  // ElevatedPartFailed
        L"The part of the installer that runs with administrator rights ended unexpectedly (code 0x%08lX).",  // English
        L"관리자 권한으로 실행되는 설치 프로그램 부분이 예기치 않게 종료되었습니다(코드 0x%08lX).",  // Korean
        L"管理者権限で実行されるインストーラーの部分が予期せず終了しました (コード 0x%08lX)。",  // Japanese
        L"以管理员权限运行的安装程序部分意外结束（代码 0x%08lX）。",  // Chinese
        L"Der mit Administratorrechten ausgeführte Teil der Installation wurde unerwartet beendet (Code 0x%08lX).",  // German
        L"La partie de l'installation qui s'exécute avec les droits d'administrateur s'est arrêtée de façon inattendue (code 0x%08lX).",  // French
        L"La parte del instalador que se ejecuta con privilegios de administrador terminó de forma inesperada (código 0x%08lX).",  // Spanish
    },
    {  // StartedAsOtherUser
        L"%s was started as another user (\"Run as administrator\"), so it cannot make the screen saver your choice.\nStart it normally: it asks for administrator rights for its files only.",  // English
        L"%s이(가) 다른 사용자로 실행되어(\"관리자 권한으로 실행\") 화면 보호기를 사용자의 선택으로 설정할 수 없습니다.\n일반적으로 실행하세요. 파일에 대해서만 관리자 권한을 요청합니다.",  // Korean
        L"%s が別のユーザーとして起動されたため (「管理者として実行」)、スクリーン セーバーをあなたの設定にできません。\n通常どおり起動してください。ファイルについてのみ管理者権限を求めます。",  // Japanese
        L"%s 是以其他用户身份启动的（“以管理员身份运行”），因此无法将屏幕保护程序设为您的选择。\n请正常启动它：它只会为其文件请求管理员权限。",  // Chinese
        L"%s wurde als anderer Benutzer gestartet („Als Administrator ausführen“) und kann den Bildschirmschoner daher nicht für Sie einrichten.\nStarten Sie es normal: Es fragt nur für seine Dateien nach Administratorrechten.",  // German
        L"%s a été lancé sous un autre utilisateur (« Exécuter en tant qu'administrateur ») et ne peut donc pas choisir l'écran de veille pour vous.\nLancez-le normalement : il ne demande les droits d'administrateur que pour ses fichiers.",  // French
        L"%s se inició como otro usuario («Ejecutar como administrador»), por lo que no puede elegir el protector de pantalla por usted.\nInícielo normalmente: solo pide privilegios de administrador para sus archivos.",  // Spanish
    },
    {  // ScreenSaverSettingFailed
        L"The screen saver setting of Windows could not be changed (error %lu).",  // English
        L"Windows의 화면 보호기 설정을 변경하지 못했습니다(오류 %lu).",  // Korean
        L"Windows のスクリーン セーバー設定を変更できませんでした (エラー %lu)。",  // Japanese
        L"无法更改 Windows 的屏幕保护程序设置（错误 %lu）。",  // Chinese
        L"Die Bildschirmschoner-Einstellung von Windows konnte nicht geändert werden (Fehler %lu).",  // German
        L"Le paramètre d'écran de veille de Windows n'a pas pu être modifié (erreur %lu).",  // French
        L"No se pudo cambiar la configuración del protector de pantalla de Windows (error %lu).",  // Spanish
    },
    {  // FollowPowerPlanLabel
        L"&Let the display turn off and the computer sleep",  // English
        L"디스플레이 끄기 및 컴퓨터 절전 허용(&L)",  // Korean
        L"ディスプレイの電源オフとスリープを許可(&L)",  // Japanese
        L"允许关闭显示器和计算机睡眠(&L)",  // Chinese
        L"&Bildschirm abschalten und Energiesparmodus zulassen",  // German
        L"&Laisser l'écran s'éteindre et l'ordinateur se mettre en veille",  // French
        L"&Permitir apagar la pantalla y suspender el equipo",  // Spanish
    },
    {  // BatterySaverStatus
        L"Battery saver: reduced speed",  // English
        L"배터리 절약: 속도 낮춤",  // Korean
        L"バッテリー節約: 速度を低下",  // Japanese
        L"省电模式：降低速度",  // Chinese
        L"Energiesparen: langsamer",  // German
        L"Économiseur de batterie : vitesse réduite",  // French
        L"Ahorro de batería: velocidad reducida",  // Spanish
    },
};

#undef ORBELLE_CREDIT_LINKS

const wchar_t* GetUiText(int32_t key) { return LookUpText(UiText, CurrentUiLanguage(), key); }

}  // namespace wsse
