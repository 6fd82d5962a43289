#pragma once
// A mixer asset (".mixer.json"): groups that sources play into, and exposed float parameters that drive
// the groups' filters by their cut-off in hertz, or their volume in decibels. "Master" always exists;
// every other group feeds it.
//
// {"groups": ["Music", "Scale"],
//  "parameters": {"Highpass": {"group": "Scale", "effect": "highpass", "default": 10},
//                 "Lowpass": {"group": "Scale", "effect": "lowpass", "default": 8000},
//                 "MusicVolume": {"group": "Music", "effect": "volume", "default": 0}}}
//
// A "lowshelf" effect takes a corner in hertz and turns everything below it down by its "gain" (decibels,
// negative): a gentler low cut than "highpass", which thins a sound without silencing it.
//
// The asset meets the world's software mixer on first use from the main thread: its groups become buses
// there, and every parameter value set before then applies.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/MixerCommand.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

class Mixer;

class MixerAsset {
  public:
    enum class Effect : uint8_t { HighPass, LowPass, LowShelf, Volume };
    struct Parameter {
        std::string name;
        int group = 0;
        Effect effect = Effect::LowPass;
        float value = 0;
        float shelfGainDb = 0;  // a low shelf's gain below its corner
    };

    // `groups` names the groups after "Master"; each parameter's group indexes Master (0) and then them.
    MixerAsset(std::vector<std::string> groups, std::vector<Parameter> parameters);
    // Throws ContentError naming the file and the JSON pointer of a bad value.
    static std::shared_ptr<MixerAsset> Load(const std::string& path);

    // -1 when there is no such group or parameter.
    int FindGroup(std::string_view name) const;
    const std::string& GroupName(int group) const { return groups.at(static_cast<size_t>(group)); }
    int FindParameter(std::string_view name) const;

    // False when the mixer exposes no parameter of that name.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    // By index from FindParameter, for code that sets a parameter every frame.
    void SetFloat(int parameter, float value);
    float GetFloat(int parameter) const { return parameters.at(static_cast<size_t>(parameter)).value; }

    // The bus a group plays into in the current world's mixer.
    int BusOf(int group);

  private:
    void Bind(Mixer& mixer);
    void Apply(Mixer& mixer, const Parameter& parameter) const;

    std::vector<std::string> groups;  // "Master" first
    std::vector<Parameter> parameters;
    uint64_t boundTo = 0;  // the serial of the mixer the buses belong to
    std::vector<int> buses;
};

// A group of a mixer asset, as a component field: {"mixer": "audio/main.mixer.json", "group": "Scale"}.
struct MixerAssetGroup {
    std::shared_ptr<MixerAsset> mixer;
    int group = 0;

    bool IsSet() const { return mixer != nullptr; }
};

template <>
struct FieldTraits<MixerAssetGroup> : PlainCopy<MixerAssetGroup> {
    static std::string Kind() { return "mixer group"; }
    static void Load(const json& value, void* field, FieldLoadContext& context);
    static void Save(json& out, const void* field);
};

}  // namespace engine
