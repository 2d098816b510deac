// A behaviour that writes each callback it receives to a shared journal, so tests can assert
// on the exact order of the frame.
#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/sequence.h"

namespace bl::test {

struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& who, const char* what) { lines.push_back(who + "." + what); }
    // Lines that start with `prefix`, in order.
    std::vector<std::string> only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

class Recorder : public Behaviour {
  public:
    // Awake runs inside addComponent, before a test could set a member: the journal is global.
    static inline Journal* journal = nullptr;
    std::string who;
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }

  private:
    void note(const char* what) {
        if (journal) journal->add(who.empty() ? gameObject().name : who, what);
    }
};

}  // namespace bl::test
