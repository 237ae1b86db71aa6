/*
 * Turns stored texts into typed settings and back, holding no values itself.
 */
#include "store/ProgramSettings.h"

#include "store/MovieFileTypes.h"

namespace flickshelf {

bool ProgramSettings::IsOn(const SwitchSetting& setting) const {
    // An absent value reads as the empty text, which falls to the switch's own default.
    return IsSwitchOn(setting, Read(setting.name));
}

void ProgramSettings::SetOn(const SwitchSetting& setting, bool on) {
    Write(setting.name, SwitchValue(on));
}

QString ProgramSettings::MovieFileTypes() const {
    return EffectiveMovieFileTypes(Read(kMovieFileTypesSetting));
}

QStringList ProgramSettings::MovieFileSuffixes() const {
    return MovieFileSuffixesIn(store_);
}

void ProgramSettings::Write(const QString& name, const QString& text) {
    store_.WriteSetting(name, text);
    // Sent after the store call, so a slot reading the setting gets what the store now holds.
    emit Changed(name);
}

}  // namespace flickshelf
