#include "engine/audio/MixerAsset.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Assets.h"
#include "engine/core/ContentJson.h"
#include "engine/core/NearestName.h"
#include "engine/core/World.h"

namespace engine {

namespace {

constexpr const char* kMaster = "Master";

std::vector<std::string> ReadGroups(const JsonReader& r, const json& doc) {
    std::vector<std::string> groups;
    if (!doc.contains("groups")) return groups;
    const json& list = doc["groups"];
    if (!list.is_array()) r.Fail("/groups", "expected a list of group names");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = "/groups/" + std::to_string(i);
        std::string name = r.String(list[i], at);
        if (name == kMaster || std::find(groups.begin(), groups.end(), name) != groups.end())
            r.Fail(at, "the group \"" + name + "\" is named twice (\"Master\" always exists)");
        groups.push_back(std::move(name));
    }
    return groups;
}

struct EffectName {
    const char* name;
    MixerAsset::Effect effect;
    float open;  // the value that leaves the sound as it is
};
constexpr EffectName kEffects[] = {{"highpass", MixerAsset::Effect::HighPass, 10},
                                   {"lowpass", MixerAsset::Effect::LowPass, 22000},
                                   {"lowshelf", MixerAsset::Effect::LowShelf, 10},
                                   {"volume", MixerAsset::Effect::Volume, 0}};

const EffectName& ReadEffect(const JsonReader& r, const json& j, const std::string& at) {
    constexpr const char* kChoices = "\"highpass\", \"lowpass\", \"lowshelf\" or \"volume\"";
    if (!j.contains("effect")) r.Fail(at, std::string("a parameter names its \"effect\": ") + kChoices);
    const std::string effect = r.String(j["effect"], at + "/effect");
    for (const EffectName& e : kEffects)
        if (effect == e.name) return e;
    r.Fail(at + "/effect", "unknown effect \"" + effect + "\"; use " + kChoices);
}

MixerAsset::Parameter ReadParameter(const JsonReader& r, const json& j, const std::string& at,
                                    const std::vector<std::string>& groups) {
    r.Object(j, at);
    r.RefuseUnknown(j, at, {"group", "effect", "default", "gain"});
    MixerAsset::Parameter p;
    const std::string group = j.contains("group") ? r.String(j["group"], at + "/group") : kMaster;
    const auto found = std::find(groups.begin(), groups.end(), group);
    if (group != kMaster && found == groups.end()) r.Fail(at + "/group", "no group \"" + group + "\"");
    p.group = group == kMaster ? 0 : static_cast<int>(found - groups.begin()) + 1;
    const EffectName& effect = ReadEffect(r, j, at);
    p.effect = effect.effect;
    // Without a default the effect starts open: no cut below hearing, none above it, no change of volume.
    p.value = j.contains("default") ? r.Number(j["default"], at + "/default") : effect.open;
    if (j.contains("gain")) {
        if (p.effect != MixerAsset::Effect::LowShelf) r.Fail(at + "/gain", "only a \"lowshelf\" has a gain");
        p.shelfGainDb = r.Number(j["gain"], at + "/gain");
    }
    return p;
}

// Effects that would fight over one filter or one volume of a group.
int Slot(MixerAsset::Effect effect) {
    switch (effect) {
        case MixerAsset::Effect::LowPass:
            return 1;
        case MixerAsset::Effect::Volume:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

MixerAsset::MixerAsset(std::vector<std::string> groupNames, std::vector<Parameter> parameters_)
    : parameters(std::move(parameters_)) {
    groups.push_back(kMaster);
    for (auto& name : groupNames)
        groups.push_back(std::move(name));
    for (const Parameter& p : parameters)
        if (p.group < 0 || static_cast<size_t>(p.group) >= groups.size())
            throw std::invalid_argument("mixer parameter " + p.name + " names no group");
}

std::shared_ptr<MixerAsset> MixerAsset::Load(const std::string& path) {
    const json doc = ReadContentJson(Assets::Current(), path);
    const JsonReader r{path};
    r.Object(doc, "");
    r.RefuseUnknown(doc, "", {"groups", "parameters"});
    std::vector<std::string> groups = ReadGroups(r, doc);
    std::vector<Parameter> parameters;
    std::set<std::pair<int, int>> effects;
    if (doc.contains("parameters")) {
        const json& list = r.Object(doc["parameters"], "/parameters");
        for (auto it = list.begin(); it != list.end(); ++it) {
            const std::string at = "/parameters/" + it.key();
            Parameter p = ReadParameter(r, it.value(), at, groups);
            if (!effects.insert({p.group, Slot(p.effect)}).second)
                r.Fail(at, "another parameter already drives this filter of this group");
            p.name = it.key();
            parameters.push_back(std::move(p));
        }
    }
    return std::make_shared<MixerAsset>(std::move(groups), std::move(parameters));
}

int MixerAsset::FindGroup(std::string_view name) const {
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i] == name) return static_cast<int>(i);
    return -1;
}

int MixerAsset::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

bool MixerAsset::SetFloat(std::string_view name, float value) {
    const int index = FindParameter(name);
    if (index < 0) return false;
    SetFloat(index, value);
    return true;
}

bool MixerAsset::GetFloat(std::string_view name, float& value) const {
    const int index = FindParameter(name);
    if (index < 0) return false;
    value = GetFloat(index);
    return true;
}

void MixerAsset::SetFloat(int parameter, float value) {
    Parameter& p = parameters.at(static_cast<size_t>(parameter));
    p.value = value;
    if (!World::HasCurrent()) return;
    Mixer& mixer = AudioSystem::Current().GetMixer();
    if (boundTo == mixer.Serial())
        Apply(mixer, p);
    else
        Bind(mixer);
}

int MixerAsset::BusOf(int group) {
    if (!World::HasCurrent()) return Mixer::kOutputBus;
    Bind(AudioSystem::Current().GetMixer());
    return buses.at(static_cast<size_t>(group));
}

void MixerAsset::Bind(Mixer& mixer) {
    if (boundTo == mixer.Serial()) return;
    boundTo = mixer.Serial();
    // Out of buses, the groups play straight into the output, unfiltered.
    buses.assign(groups.size(), Mixer::kOutputBus);
    const int master = mixer.AddBus(Mixer::kOutputBus);
    if (master < 0) return;
    buses[0] = master;
    for (size_t i = 1; i < groups.size(); ++i) {
        const int bus = mixer.AddBus(master);
        buses[i] = bus < 0 ? master : bus;
    }
    for (const Parameter& p : parameters)
        Apply(mixer, p);
}

void MixerAsset::Apply(Mixer& mixer, const Parameter& p) const {
    const int bus = buses[static_cast<size_t>(p.group)];
    if (bus == Mixer::kOutputBus) return;
    switch (p.effect) {
        case Effect::HighPass:
            mixer.SetFilter(bus, FilterKind::HighPass, p.value);
            break;
        case Effect::LowPass:
            mixer.SetFilter(bus, FilterKind::LowPass, p.value);
            break;
        case Effect::LowShelf:
            mixer.SetFilter(bus, FilterKind::LowShelf, p.value, p.shelfGainDb);
            break;
        case Effect::Volume:
            mixer.SetGain(bus, std::pow(10.0f, p.value / 20));
            break;
    }
}

// ---- as a component field ----

void FieldTraits<MixerAssetGroup>::Load(const json& value, void* field, FieldLoadContext& context) {
    auto& target = *static_cast<MixerAssetGroup*>(field);
    if (value.is_null()) {
        target = MixerAssetGroup{};
        return;
    }
    if (!value.is_object() || !value.contains("mixer"))
        context.Fail("expected {\"mixer\": \"path.mixer.json\", \"group\": \"name\"} or null");
    for (auto it = value.begin(); it != value.end(); ++it)
        if (it.key() != "mixer" && it.key() != "group") {
            context.PushPointer(it.key());
            context.Fail(UnknownKeyMessage(it.key(), {"mixer", "group"}));
        }
    context.PushPointer("mixer");
    const std::string path = fields::ExpectString(value["mixer"], context);
    auto mixer = context.LoadAsset<MixerAsset>(path);
    context.PopPointer();
    std::string name = kMaster;
    if (value.contains("group")) {
        context.PushPointer("group");
        name = fields::ExpectString(value["group"], context);
        if (mixer->FindGroup(name) < 0) context.Fail("the mixer " + path + " has no group \"" + name + "\"");
        context.PopPointer();
    }
    target.group = mixer->FindGroup(name);
    target.mixer = std::move(mixer);
}

void FieldTraits<MixerAssetGroup>::Save(json& out, const void* field) {
    const auto& g = *static_cast<const MixerAssetGroup*>(field);
    if (!g.mixer) {
        out = nullptr;
        return;
    }
    out = json{{"mixer", Assets::Current().PathOf(g.mixer.get())}, {"group", g.mixer->GroupName(g.group)}};
}

}  // namespace engine
