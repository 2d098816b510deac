// The catalogue is read in two passes, textures first, so a material may name any texture
// regardless of where it appears in the file.
#include "runtime/scene/asset_catalogue.h"

#include "runtime/scene/strict_json.h"
#include "runtime/scene/value_convert.h"

namespace bl {

using scene::Json;
using scene::pointerChild;

struct CatalogueReader {
    AssetCatalogue& out;
    scene::Reader r;

    // Both sizes are required of a texture; neither falls back to a default.
    bool readTextures(const Json& all) {
        const std::string base = "/textures";
        if (!all.is_object())
            return r.fail(
                base, "expected an object of named textures, found " + scene::describeValue(all));
        for (const auto& [name, t] : all.items()) {
            const std::string p = pointerChild(base, name);
            if (!scene::expectObject(t, p, r, {"width", "height"})) return false;
            auto tex = std::make_unique<Texture>();
            tex->name = name;
            for (const char* dim : {"width", "height"}) {
                if (!t.contains(dim))
                    return r.fail(p, std::string("missing \"") + dim + "\" (pixels, 1..16384)");
                // The pointer passed along names the exact value, such as /textures/Road/width, so
                // a fault leads straight to it.
                auto v = scene::readInt(t[dim], 1, 16384, pointerChild(p, dim), r);
                if (!v) return false;
                (dim[0] == 'w' ? tex->width : tex->height) = static_cast<int>(*v);
            }
            out.textures_.emplace(name, std::move(tex));
        }
        return true;
    }

    // Every material field is optional; one left out keeps the value a new Material starts with.
    bool readMaterials(const Json& all) {
        const std::string base = "/materials";
        if (!all.is_object())
            return r.fail(
                base, "expected an object of named materials, found " + scene::describeValue(all));
        for (const auto& [name, m] : all.items()) {
            const std::string p = pointerChild(base, name);
            if (!scene::expectObject(m, p, r,
                                     {"color", "mainTexture", "mainTextureOffset", "floats"}))
                return false;
            auto mat = std::make_unique<Material>();
            mat->name = name;
            if (m.contains("color")) {
                auto c = scene::readColor(m["color"], pointerChild(p, "color"), r);
                if (!c) return false;
                mat->color = *c;
            }
            // An explicit null means no texture, the same as leaving the field out.
            if (m.contains("mainTexture") && !m["mainTexture"].is_null()) {
                auto texName =
                    scene::readString(m["mainTexture"], pointerChild(p, "mainTexture"), r);
                if (!texName) return false;
                // Searches the textures already stored in the catalogue, so readTextures must have
                // run before this. An unknown name is refused with a suggestion rather than left
                // as a null texture.
                mat->mainTexture = out.texture(*texName);
                if (!mat->mainTexture)
                    return r.fail(pointerChild(p, "mainTexture"),
                                  "unknown texture \"" + *texName + "\"" +
                                      scene::didYouMean(*texName, out.textureNames()));
            }
            if (m.contains("mainTextureOffset")) {
                auto o = scene::readVector2(m["mainTextureOffset"],
                                            pointerChild(p, "mainTextureOffset"), r);
                if (!o) return false;
                mat->mainTextureOffset = *o;
            }
            if (m.contains("floats")) {
                const std::string fp = pointerChild(p, "floats");
                const Json& floats = m["floats"];
                if (!floats.is_object())
                    return r.fail(fp, "expected an object of named numbers, found " +
                                          scene::describeValue(floats));
                // Property names are free here: a name is stored as it stands, and a misspelt one
                // is not reported. Reading it back under the right name through getFloat would
                // then give 0.
                for (const auto& [prop, value] : floats.items()) {
                    auto f = scene::readFloat(value, pointerChild(fp, prop), r);
                    if (!f) return false;
                    mat->setFloat(prop, *f);
                }
            }
            // The catalogue takes ownership. The material's texture pointer stays good because the
            // textures are held by unique_ptr in the same catalogue.
            out.materials_.emplace(name, std::move(mat));
        }
        return true;
    }

    // Like a texture's sizes, a clip's length must be given.
    bool readClips(const Json& all) {
        const std::string base = "/audioClips";
        if (!all.is_object())
            return r.fail(base, "expected an object of named audio clips, found " +
                                    scene::describeValue(all));
        for (const auto& [name, c] : all.items()) {
            const std::string p = pointerChild(base, name);
            if (!scene::expectObject(c, p, r, {"length"})) return false;
            if (!c.contains("length")) return r.fail(p, "missing \"length\" (seconds, above 0)");
            auto len = scene::readFloat(c["length"], pointerChild(p, "length"), r);
            if (!len) return false;
            // readFloat is given no range, so the lower bound is checked here; a length of exactly
            // 0 is refused as well.
            if (*len <= 0.0f)
                return r.fail(pointerChild(p, "length"),
                              "expected a length above 0 seconds, found " +
                                  scene::describeValue(c["length"]));
            auto clip = std::make_unique<AudioClip>();
            clip->name = name;
            clip->length = *len;
            out.clips_.emplace(name, std::move(clip));
        }
        return true;
    }

    // The order matters: materials look their textures up in the catalogue. A section left out is
    // skipped, which lets finishOpen pass "{}" when there is no catalogue file and get an empty
    // catalogue.
    bool read(const Json& doc) {
        if (!scene::expectObject(doc, "", r, {"textures", "materials", "audioClips"})) return false;
        if (doc.contains("textures") && !readTextures(doc["textures"])) return false;
        if (doc.contains("materials") && !readMaterials(doc["materials"])) return false;
        if (doc.contains("audioClips") && !readClips(doc["audioClips"])) return false;
        return true;
    }
};

// Returns null with the message in error when either the parse or the reading fails. The
// half-filled catalogue is freed on that path, so a caller gets the whole catalogue or none of it.
std::unique_ptr<AssetCatalogue> AssetCatalogue::fromText(std::string_view text,
                                                         std::string_view fileName,
                                                         std::string& error) {
    auto doc = scene::parseStrict(text, fileName, error);
    if (!doc) return nullptr;
    auto cat = std::unique_ptr<AssetCatalogue>(new AssetCatalogue);
    // The reader is given the file name because its messages begin with it; its error text starts
    // empty.
    CatalogueReader reader{*cat, {std::string(fileName), {}}};
    if (!reader.read(*doc)) {
        error = reader.r.error;
        return nullptr;
    }
    return cat;
}

// Does the same as fromText for a file on disk.
std::unique_ptr<AssetCatalogue> AssetCatalogue::open(const std::filesystem::path& file,
                                                     std::string& error) {
    // Messages carry the bare file name, so they read the same wherever the asset folder lies; the
    // full path is used for reading alone.
    const std::string display = file.filename().string();
    auto doc = scene::readStrict(file.string(), display, error);
    if (!doc) return nullptr;
    auto cat = std::unique_ptr<AssetCatalogue>(new AssetCatalogue);
    CatalogueReader reader{*cat, {display, {}}};
    if (!reader.read(*doc)) {
        error = reader.r.error;
        return nullptr;
    }
    return cat;
}

}  // namespace bl
