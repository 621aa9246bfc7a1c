// The handler, encoder and decoder bases and the attribute value, against the host stand-in's creator.
#include "codec/base/attribute_value.h"
#include "codec/base/audio_decoder.h"
#include "codec/base/audio_encoder.h"
#include "codec/base/audio_file_handler.h"
#include "codec/base/interface_ids.h"
#include "host/host_creator.h"
#include "host/host_memory_stream.h"

#include <gtest/gtest.h>

using namespace Korvandel;

namespace {

// The fields are the reserved number, the extension and the description, in that order. The
// defaults test reads the same values back from the handler.
FileTypeInfo ac3Type() { return FileTypeInfo{0, "ac3", "Ossra Digital File"}; }

// A context without the creation service.
class BareContext : public FObject {};

}  // namespace

TEST(AudioFileHandler, AttachAndDetachKeepTheCreatorCounted) {
    auto* creator = new host::HostCreator;
    auto* handler = new AudioFileHandler(ac3Type(), 22);

    EXPECT_EQ(handler->attachHost(nullptr), ResultInvalidArgument);
    // A live object that does not offer the creator interface. The attach must refuse it just as
    // it refuses null, and store nothing.
    auto* bare = new BareContext;
    EXPECT_EQ(handler->attachHost(bare->unknown()), ResultInvalidArgument);
    EXPECT_EQ(handler->hostCreator(), nullptr);
    bare->dropReference();

    EXPECT_EQ(handler->attachHost(creator->unknown()), ResultOk);
    EXPECT_EQ(handler->hostCreator(), creator);
    // One reference is the test's, one the handler's.
    EXPECT_EQ(creator->referenceCount(), 2);
    EXPECT_EQ(handler->attachHost(creator->unknown()), ResultOk);  // a second attach keeps one reference
    EXPECT_EQ(creator->referenceCount(), 2);
    // Detaching both gives the reference back and clears the pointer, so a later drop of the
    // handler has nothing left to release.
    EXPECT_EQ(handler->detachHost(), ResultOk);
    EXPECT_EQ(creator->referenceCount(), 1);
    EXPECT_EQ(handler->hostCreator(), nullptr);

    // A handler dropped while still attached gives its creator reference back.
    handler->attachHost(creator->unknown());
    EXPECT_EQ(handler->dropReference(), 0u);
    EXPECT_EQ(creator->referenceCount(), 1);
    creator->dropReference();
}

// Two handlers with two creators show that the pointer belongs to the handler object and is not
// shared: after a detaches, b must still answer its own creator.
TEST(AudioFileHandler, EachHandlerKeepsItsOwnCreator) {
    auto* creatorA = new host::HostCreator;
    auto* creatorB = new host::HostCreator;
    auto* a = new AudioFileHandler(ac3Type(), 22);
    auto* b = new AudioFileHandler(ac3Type(), 22);
    a->attachHost(creatorA->unknown());
    b->attachHost(creatorB->unknown());
    a->detachHost();
    EXPECT_EQ(a->hostCreator(), nullptr);
    EXPECT_EQ(b->hostCreator(), creatorB);  // untouched by the other handler's detach
    b->detachHost();
    // The casts give the list one element type, which the loop needs to deduce it. With both
    // handlers detached, a final 0 for all four objects shows that no attach left a reference
    // behind.
    for (FObject* o : {static_cast<FObject*>(a), static_cast<FObject*>(b), static_cast<FObject*>(creatorA),
                       static_cast<FObject*>(creatorB)})
        EXPECT_EQ(o->dropReference(), 0u);
}

TEST(AudioFileHandler, InterfacesAndDefaults) {
    auto* handler = new AudioFileHandler(ac3Type(), 22);
    void* out = nullptr;
    ASSERT_EQ(handler->findInterface(iid::IAudioFileHandler, &out), ResultOk);
    EXPECT_EQ(out, static_cast<IAudioFileHandler*>(handler));
    ASSERT_EQ(handler->findInterface(iid::IPluginBase, &out), ResultOk);
    EXPECT_EQ(out, static_cast<IPluginBase*>(handler));
    // The class identifier adds no reference. The count is therefore 3: the test's own and one for
    // each of the two interface lookups above.
    ASSERT_EQ(handler->findInterface(cid::FObject, &out), ResultOk);
    EXPECT_EQ(handler->referenceCount(), 3);
    EXPECT_EQ(handler->findInterface(iid::IAudioEncoder, &out), ResultNoInterface);

    IAudioFileHandler* part = handler;  // calls through the interface part reach the one count
    EXPECT_EQ(part->dropReference(), 2u);
    EXPECT_EQ(part->dropReference(), 1u);

    FileTypeInfo info;
    // Filling the struct with a non-zero pattern first means that a zero found later was written
    // by the handler. This matters for the reserved field and for byte 63 of the description,
    // which lies far behind the text.
    std::memset(&info, 0xAA, sizeof info);
    handler->fileTypeInfo(&info);
    EXPECT_EQ(info.reserved, 0);
    EXPECT_STREQ(info.extension, "ac3");
    EXPECT_STREQ(info.description, "Ossra Digital File");
    EXPECT_EQ(info.description[63], 0);
    EXPECT_EQ(handler->handlerFlags(), 22);
    // The base makes no encoder, decoder or settings of its own and answers null for them.
    EXPECT_EQ(handler->makeEncoder(), nullptr);
    EXPECT_EQ(handler->makeDecoder(), nullptr);
    EXPECT_EQ(handler->makeSettings(), nullptr);
    // Gives back the last reference, again through the interface part, which destroys the handler.
    part->dropReference();
}

TEST(AudioEncoderDecoder, BaseAnswers) {
    auto* creator = new host::HostCreator;
    auto* stream = new host::HostMemoryStream;
    auto* encoder = new AudioEncoder(creator);
    // The encoder takes its reference on the creator in its constructor and keeps it until it is
    // destroyed.
    EXPECT_EQ(creator->referenceCount(), 2);
    void* out = nullptr;
    ASSERT_EQ(encoder->findInterface(iid::IAudioEncoder, &out), ResultOk);
    // Returns the reference that the lookup added, so that the later drop is the last one.
    encoder->dropReference();
    EXPECT_EQ(encoder->openOutput(stream, nullptr), ResultOk);
    EXPECT_EQ(encoder->outputStream(), stream);
    // Opening adds no reference to the stream, so the caller has to keep it alive until the output
    // is closed.
    EXPECT_EQ(stream->referenceCount(), 1);  // borrowed
    EXPECT_EQ(encoder->reserved(), ResultNotImplemented);
    // The sample calls answer -1 on failure, not a result code.
    EXPECT_EQ(encoder->writeSamples(nullptr, 0), -1);
    // Closing only forgets the borrowed stream. It drops no reference, and the same stream is
    // opened again by the decoder below.
    EXPECT_EQ(encoder->closeOutput(), ResultOk);
    EXPECT_EQ(encoder->outputStream(), nullptr);
    encoder->dropReference();
    EXPECT_EQ(creator->referenceCount(), 1);

    // A null host is accepted, and the base still opens and closes its input.
    auto* decoder = new AudioDecoder(nullptr);
    ASSERT_EQ(decoder->findInterface(iid::IAudioDecoder, &out), ResultOk);
    decoder->dropReference();
    EXPECT_EQ(decoder->openInput(stream, nullptr), ResultOk);
    EXPECT_EQ(decoder->inputStream(), stream);
    EXPECT_EQ(decoder->probeInput("x", 1), ResultNotImplemented);
    EXPECT_EQ(decoder->readSamples(nullptr, 1), -1);
    EXPECT_EQ(decoder->seekInput(0), -1);
    EXPECT_EQ(decoder->closeInput(), ResultOk);
    EXPECT_EQ(decoder->inputStream(), nullptr);
    decoder->dropReference();

    // Given the creator's unknown, the decoder holds one reference on that object and returns it
    // when destroyed.
    auto* withObject = new AudioDecoder(creator->unknown());
    EXPECT_EQ(creator->referenceCount(), 2);
    withObject->dropReference();
    EXPECT_EQ(creator->referenceCount(), 1);
    stream->dropReference();
    creator->dropReference();
}

TEST(AttributeValue, TextCopiesAreIndependent) {
    // An array rather than a literal, because the test changes the characters later.
    char text[] = "48 kHz";
    // A value built from text borrows the caller's characters. Only a copy of it allocates and
    // owns its own, which isOwned tells apart.
    AttributeValue built = AttributeValue::ofText(text);
    EXPECT_FALSE(built.isOwned());
    AttributeValue copy(built);
    EXPECT_TRUE(copy.isOwned());
    EXPECT_NE(copy.text(), text);
    // Changing the source after the copy must not show through. A copy that shared the pointer
    // would now read "38 kHz".
    text[0] = '3';
    EXPECT_STREQ(copy.text(), "48 kHz");
    AttributeValue second;
    second = copy;
    EXPECT_NE(second.text(), copy.text());
    // Frees only this value's text and leaves it empty with its flags cleared. The value assigned
    // from it has its own characters and still reads them afterwards.
    copy.dispose();
    EXPECT_EQ(copy.flags(), 0);
    EXPECT_EQ(copy.text(), nullptr);
    EXPECT_STREQ(second.text(), "48 kHz");
    // An assignment that released the old text before copying would lose it here, since source and
    // target are one object.
    second = second;  // self-assignment keeps the text
    EXPECT_STREQ(second.text(), "48 kHz");
}

TEST(AttributeValue, ObjectCopiesHoldAReference) {
    auto* object = new host::HostMemoryStream;
    {
        // Building from an object borrows it, so the count stays at 1. The copy below owns a
        // reference and returns it at the end of its scope.
        AttributeValue built = AttributeValue::ofObject(object->unknown());
        EXPECT_EQ(object->referenceCount(), 1);
        {
            AttributeValue copy(built);
            EXPECT_EQ(object->referenceCount(), 2);
            EXPECT_EQ(copy.object(), object->unknown());
        }
        EXPECT_EQ(object->referenceCount(), 1);
        built.dispose();  // not owned: drops nothing
        EXPECT_EQ(object->referenceCount(), 1);
    }
    // A number needs no ownership, so its copy is not marked as owned. Asking it for an integer
    // answers 0 and does not convert 48000.0.
    AttributeValue number = AttributeValue::ofFloat(48000.0);
    AttributeValue copy = number;
    EXPECT_EQ(copy.real(), 48000.0);
    EXPECT_FALSE(copy.isOwned());
    EXPECT_EQ(copy.integer(), 0);  // another kind reads 0
    EXPECT_EQ(AttributeValue::ofInteger(16).integer(), 16);
    EXPECT_EQ(object->dropReference(), 0u);
}
