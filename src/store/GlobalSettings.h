#pragma once

#include <QString>
#include <QStringList>

namespace flickshelf {

// The value names of the program's global settings, read and written with ReadSetting and
// WriteSetting. Each player's path value is named in its player's description instead.

// The movie library: the joined lists of the scanned folders, of the movie files and of the
// list's item texts.
inline const QString kDirsToScanSetting = QStringLiteral("dirs2scan");
inline const QString kMoviesSetting = QStringLiteral("movies");
inline const QString kTitlesSetting = QStringLiteral("titles");

// The text settings of the list and the pane; a size that is absent or not valid stands for the
// default one, in points.
inline const QString kFontSetting = QStringLiteral("font");
inline const QString kFontSizeSetting = QStringLiteral("fontsize");
inline constexpr int kDefaultFontPoints = 8;
inline const QString kDefaultFontSize = QString::number(kDefaultFontPoints);

// The switches, each kept as kSettingOn or kSettingOff. Beside each name stands what it counts
// as while absent; so does any other value found stored.
inline const QString kSettingOn = QStringLiteral("-1");
inline const QString kSettingOff = QStringLiteral("0");

struct SwitchSetting {
    QString name;
    bool onWhenAbsent;
};

inline const QString kPosterSetting = QStringLiteral("poster");
inline const SwitchSetting kPosterSwitch{kPosterSetting, true};
inline const QString kLocalInfoSetting = QStringLiteral("localinfo");
inline const SwitchSetting kLocalInfoSwitch{kLocalInfoSetting, true};
// "Recognise Extras, Parts and Discs": off until the user asks for it.
inline const QString kCollectionsSetting = QStringLiteral("mediacenter");
inline const SwitchSetting kCollectionsSwitch{kCollectionsSetting, false};

// Whether a switch's stored value (empty when absent) counts as on.
inline bool IsSwitchOn(const SwitchSetting& setting, const QString& stored) {
    if (stored == kSettingOn || stored == kSettingOff) {
        return stored == kSettingOn;
    }
    return setting.onWhenAbsent;
}
inline const QString& SwitchValue(bool on) {
    return on ? kSettingOn : kSettingOff;
}

// The movie file types as the user typed them, extensions separated by blanks; the default
// stands for an absent or invalid value.
inline const QString kMovieFileTypesSetting = QStringLiteral("filetypes");
inline const QString kDefaultMovieFileTypes = QStringLiteral("avi");

// The file name suffixes of the default movie file types.
inline QStringList DefaultMovieFileSuffixes() {
    return {u'.' + kDefaultMovieFileTypes};
}

// The player: the program-files folder, the chosen player, and the file dialog's answers.
inline const QString kProgramFilesSetting = QStringLiteral("programfiles");
inline const QString kPlayerSetting = QStringLiteral("player");
inline const QString kOpenSetting = QStringLiteral("open");
inline const QString kLastFileSetting = QStringLiteral("last_file");

}  // namespace flickshelf
