"""Jobs of many small objects of one kind, written token by token, to show how time grows with their number."""
import struct


def ubyte(value): return struct.pack('<BB', 0xC0, value)
def uint16(value): return struct.pack('<BH', 0xC1, value)
def sint16(value): return struct.pack('<Bh', 0xC3, value)
def size(x, y): return struct.pack('<BHH', 0xD1, x, y)
def sxy(x, y): return struct.pack('<Bhh', 0xD3, x, y)
def box(x, y, width, height): return struct.pack('<B4H', 0xE1, x, y, x + width, y + height)
def array(data): return b'\xC8' + uint16(len(data)) + data
def embedded(data): return struct.pack('<BI', 0xFA, len(data)) + data


ATTRIBUTES = dict(
    NullPen=0x05, PatternSelectID=0x08, RGBColor=0x0B, PatternOrigin=0x0C, MediaSize=0x25, Orientation=0x28,
    BoundingBox=0x42, Point=0x4C, ClipRegion=0x53, ColorDepth=0x62, BlockHeight=0x63, ColorMapping=0x64,
    CompressMode=0x65, DestinationSize=0x67, PatternPersistence=0x68, PatternDefineID=0x69, SourceHeight=0x6B,
    SourceWidth=0x6C, StartLine=0x6D, DataOrg=0x82, Measure=0x86, SourceType=0x88, UnitsPerMeasure=0x89,
    CharCode=0xA2, CharDataSize=0xA3, CharSize=0xA6, FontHeaderLength=0xA7, FontName=0xA8, FontFormat=0xA9,
    SymbolSet=0xAA,
    TextData=0xAB)
OPERATORS = dict(
    BeginSession=0x41, EndSession=0x42, BeginPage=0x43, EndPage=0x44, OpenDataSource=0x48, BeginFontHeader=0x4F,
    ReadFontHeader=0x50, EndFontHeader=0x51, BeginChar=0x52, ReadChar=0x53, EndChar=0x54, SetClipReplace=0x62,
    SetBrushSource=0x63, SetClipRectangle=0x68, SetCursor=0x6B, SetFont=0x6F, SetPenSource=0x79, NewPath=0x85,
    Ellipse=0x98, EllipsePath=0x99, Rectangle=0xA0, Text=0xA8, BeginImage=0xB0, ReadImage=0xB1, EndImage=0xB2,
    BeginRastPattern=0xB3, ReadRastPattern=0xB4, EndRastPattern=0xB5)


def op(name, **attributes):
    return b''.join(value + bytes([0xF8, ATTRIBUTES[key]]) for key, value in attributes.items()) + bytes([OPERATORS[name]])


def job(*parts, pages=1):
    page = (op('BeginPage', Orientation=ubyte(0), MediaSize=ubyte(0)) + op('SetPenSource', NullPen=ubyte(0)) +
            b''.join(parts) + op('EndPage'))
    return (op('BeginSession', Measure=ubyte(0), UnitsPerMeasure=size(600, 600)) +
            op('OpenDataSource', SourceType=ubyte(0), DataOrg=ubyte(1)) + page * pages + op('EndSession'))


def places(count):
    return [(index, 20 + index * 613 % 4900, 20 + index * 1021 % 6300) for index in range(count)]


def colour(index):
    return (index * 101).to_bytes(4, 'little')[:3]


def pixels(kind, index, destination=(16, 16), **more):
    """An image or pattern of 8 x 8 RGB pixels, drawn at twice that size unless another is given."""
    return (op('Begin' + kind, ColorMapping=ubyte(0), ColorDepth=ubyte(2), SourceWidth=uint16(8),
               SourceHeight=uint16(8), DestinationSize=size(*destination), **more) +
            op('Read' + kind, StartLine=uint16(0), BlockHeight=uint16(8), CompressMode=ubyte(0)) +
            embedded((colour(index) + b'\x20\x40\x60' * 2) * 21 + colour(index)) + op('End' + kind))


def pattern_brush(index):
    number = sint16(index % 30000)
    return (pixels('RastPattern', index, PatternDefineID=number, PatternPersistence=ubyte(1)) +
            op('SetBrushSource', PatternSelectID=number))


def colours(count):
    return job(*(op('SetBrushSource', RGBColor=array(colour(index))) + op('Rectangle', BoundingBox=box(x, y, 12, 12))
                 for index, x, y in places(count)))


FONT_HEADER = bytes([0, 0, 0, 0, 254, 0, 1, 0]) + b'BR' + struct.pack('>IHH', 4, 600, 600) + b'\xFF\xFF' + bytes(4)
GLYPH = struct.pack('>BBhhHH', 0, 0, 0, 16, 16, 16) + b'\x3C\x66' * 16


def font(name, codes):
    """A bitmap font with the same glyph under each of its codes."""
    return (op('BeginFontHeader', FontName=name, FontFormat=ubyte(0)) +
            op('ReadFontHeader', FontHeaderLength=uint16(len(FONT_HEADER))) + embedded(FONT_HEADER) +
            op('EndFontHeader') + op('BeginChar', FontName=name) +
            b''.join(op('ReadChar', CharCode=uint16(code), CharDataSize=uint16(len(GLYPH))) + embedded(GLYPH)
                     for code in range(codes)) + op('EndChar'))


def select_font(name):
    return op('SetFont', FontName=name, CharSize=ubyte(10), SymbolSet=uint16(0))


def text(code, x, y):
    return op('SetCursor', Point=size(x, y)) + op('Text', TextData=b'\xC9' + ubyte(1) + struct.pack('<H', code))


def glyphs(count):
    name = array(b'bench')
    codes = count // 10
    return job(font(name, codes), select_font(name), *(text(index % codes, x, y) for index, x, y in places(count)))


def fonts(count):
    """A font downloaded for each glyph, and selected for it alone."""
    def one(index, x, y):
        name = array(b'font%06d' % index)
        return font(name, 1) + select_font(name) + text(0, x, y)
    return job(*(one(index, x, y) for index, x, y in places(count // 5)))


def clips(count):
    def clip(index, x, y):
        if index % 2:
            return op('SetClipRectangle', ClipRegion=ubyte(0), BoundingBox=box(x, y, 12, 12))
        return op('NewPath') + op('EllipsePath', BoundingBox=box(x, y, 14, 14)) + op('SetClipReplace', ClipRegion=ubyte(0))
    return job(*(clip(index, x, y) + op('Ellipse', BoundingBox=box(x + 4, y + 4, 16, 16)) for index, x, y in places(count)))


def image_blocks(count):
    return job(*(op('SetCursor', Point=size(x, y)) + pixels('Image', index) for index, x, y in places(count)))


def pattern_fills(count):
    return job(*((b'' if index % 10 else pattern_brush(index)) + op('Rectangle', BoundingBox=box(x, y, 20, 20))
                 for index, x, y in places(count)))


def strips(count, brush, before=b''):
    """Strips a pixel wide from the top of the page to its bottom, each with a brush of its own."""
    return job(before, *(brush(index) + op('Rectangle', BoundingBox=box(20 + index * 613 % 5000, 0, 1, 6600))
                         for index in range(count // 200)))


def pattern_strips(count):
    """Strips whose tiles, of about a megabyte each, lie at origins of their own."""
    def brush(index):
        return op('SetBrushSource', PatternSelectID=sint16(1), PatternOrigin=sxy(index % 352, index // 352))
    return strips(count, brush, pixels('RastPattern', 0, (352, 968), PatternDefineID=sint16(1),
                                       PatternPersistence=ubyte(1)))


def solid_strips(count):
    return strips(count, lambda index: op('SetBrushSource', RGBColor=array(colour(index))))


def flooded(brush, pages):
    return job(brush, op('Rectangle', BoundingBox=box(0, 0, 5100, 6600)), pages=pages)


def solid_pages(pages): return flooded(op('SetBrushSource', RGBColor=array(b'\x20\x40\x60')), pages)
def pattern_pages(pages): return flooded(pattern_brush(1), pages)
