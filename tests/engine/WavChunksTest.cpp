// Finding the format and the sound in a WAV file, as the decoder, the speech tool and the content tests do.
#include "engine/audio/WavChunks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

void Put(Bytes& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Chunk(Bytes& b, const char* id, uint32_t declared, const Bytes& body) {
    b.insert(b.end(), id, id + 4);
    Put(b, declared, 4);
    b.insert(b.end(), body.begin(), body.end());
}

// 16-bit mono PCM at 8000 Hz.
Bytes Format() {
    Bytes f;
    for (uint32_t v : {1u, 1u})
        Put(f, v, 2);
    Put(f, 8000, 4);
    Put(f, 16000, 4);
    Put(f, 2, 2);
    Put(f, 16, 2);
    return f;
}

Bytes Riff() {
    Bytes b = {'R', 'I', 'F', 'F'};
    Put(b, 0, 4);  // left unset, as writers that stream do
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    return b;
}

TEST(WavChunks, FindsTheSoundWhereverTheWriterPutItAndHoweverItSizedIt) {
    const Bytes sound = {1, 0, 2, 0, 3, 0};
    struct Case {
        const char* what;
        Bytes file;
        size_t dataSize;
    };
    std::vector<Case> cases;
    {
        Bytes b = Riff();
        Chunk(b, "fmt ", 16, Format());
        Chunk(b, "LIST", 3, {'a', 'b', 'c', 0});  // odd sizes are padded to even ones
        Chunk(b, "data", 6, sound);
        cases.push_back({"after an odd-sized chunk", b, 6});
    }
    {
        Bytes b = Riff();
        Chunk(b, "data", 6, sound);
        Chunk(b, "fmt ", 16, Format());
        cases.push_back({"before its format", b, 6});
    }
    {
        Bytes b = Riff();
        Chunk(b, "fmt ", 16, Format());
        Chunk(b, "data", 0xFFFFFFFF, sound);
        cases.push_back({"with its size left open", b, 6});
    }
    {
        Bytes b = Riff();
        Chunk(b, "fmt ", 16, Format());
        Chunk(b, "data", 1000, sound);
        cases.push_back({"in a file cut short", b, 6});
    }
    {
        Bytes b = Riff();
        Chunk(b, "fmt ", 16, Format());
        Chunk(b, "data", 4, {1, 0, 2, 0});
        Chunk(b, "data", 2, {9, 0});
        cases.push_back({"followed by a second data chunk", b, 4});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WavChunks found = ReadWavChunks(c.file);
        EXPECT_EQ(found.format.tag, 1);
        EXPECT_EQ(found.format.channels, 1);
        EXPECT_EQ(found.format.sampleRate, 8000);
        EXPECT_EQ(found.format.bits, 16);
        ASSERT_EQ(found.dataSize, c.dataSize);
        EXPECT_EQ(found.Frames(), c.dataSize / 2);
        ASSERT_LE(found.dataOffset + found.dataSize, c.file.size());
        EXPECT_EQ(ReadLe16(&c.file[found.dataOffset]), 1u);
    }
}

TEST(WavChunks, SaysWhatIsMissing) {
    struct Case {
        Bytes file;
        const char* says;
    };
    Bytes noData = Riff();
    Chunk(noData, "fmt ", 16, Format());
    Bytes noFormat = Riff();
    Chunk(noFormat, "data", 2, {0, 0});
    Bytes shortFormat = Riff();
    Chunk(shortFormat, "fmt ", 4, {1, 0, 1, 0});
    Chunk(shortFormat, "data", 2, {0, 0});
    const Case cases[] = {
        {{'R', 'I', 'F', 'F'}, "not a WAV file"},
        {noData, "no data chunk"},
        {noFormat, "no format chunk"},
        {shortFormat, "format chunk is too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        try {
            ReadWavChunks(c.file);
            ADD_FAILURE() << "read";
        } catch (const WavError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace engine
